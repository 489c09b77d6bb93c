// The track: defaults, track colours, the drum map order, copies with their
// own item buffers, solo and mute, the field accessors and the picture.

#include "app/ProgramGlobals.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrack.h"
#include "music/PitchTables.h"
#include "render/BundledResources.h"
#include "render/FontTable.h"
#include "render/InstrumentList.h"
#include "support/RawItems.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // Tests here replace globals such as gStandardKitLookup and put nothing back themselves, so
    // the resets on both sides are the only cleanup. The colour test also needs a fresh start,
    // because it expects its very first track to take colour 64.
    class TrackTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // A track with defaults.
        static CTrack NewTrack()
        {
            CTrack track;
            track.SetDefaults (nullptr);
            return track;
        }
    };
}

TEST_F (TrackTest, SetDefaultsGivesTheTableValues)
{
    const CTrack track = NewTrack();
    struct TCase
    {
        const char* field;
        int value;
        int expected;
    };
    // Each row pairs a live field with its expected value, and the label names the field in a
    // failure. Voice 7 lies beyond the four voices in use, so its rows show that the defaults fill
    // voices that are not in use as well.
    const TCase cases[] = {
        { "length", track.m_length, 11488 },
        { "type", ItemTypeCode (track.m_type), ItemTypeCode (TRACK_OBJ) },
        { "uniqueId", track.m_uniqueId, -1 },
        { "flags", track.m_flags, 0x11 },
        { "viewFlags", track.m_viewFlags, 0x10 },
        { "numVoices", track.m_numVoices, 4 },
        { "trackListHeight", track.m_trackListHeight, 44 },
        { "staffSize", track.m_staffSize, 24 },
        { "staffFlags", track.m_staffFlags, 0x3F },
        { "staffFlags2", track.m_staffFlags2, 0x06 },
        { "lineMap", track.m_lineMap, 0x7C0 },
        { "rangeHigh", track.m_rangeHigh, 127 },
        { "rangeLow", track.m_rangeLow, 0 },
        { "groupBus", track.m_groupBus, -1 },
        { "volumeController", track.m_volumeController, -1 },
        { "voice pan", track.m_voices[7].pan, 64 },
        { "voice volume", track.m_voices[7].volume, -1 },
        { "voice reverb", track.m_voices[0].reverb, -1 },
        { "voice chorus", track.m_voices[0].chorus, -1 },
        { "voice expression", track.m_voices[0].expression, -1 },
        { "voice modulation", track.m_voices[0].modulation, -1 },
        { "voice patch", track.m_voices[3].patchId, -1 },
        { "voice plug-in", track.m_voices[3].pluginIndex, -1 },
        { "dynamic 0 (pppp)", track.m_dynamicValues[0], 16 },
        { "dynamic 2 (pp)", track.m_dynamicValues[2], 36 },
        { "dynamic 7 (ff)", track.m_dynamicValues[7], 108 },
        { "dynamic 9 (ffff)", track.m_dynamicValues[9], 127 },
        { "dynamic 10 (sf)", track.m_dynamicValues[10], 112 },
        { "dynamic 15 (sfp)", track.m_dynamicValues[15], 100 },
        { "articulation 5 end offset", track.m_articulationMap.m_entries[5].m_offsetClock[1], -10 },
        { "expression 5 end offset", track.m_expressionMap.m_entries[5].m_offsetClock[1], 0 },
        { "technique font 6 size", track.m_techniqueFonts[6].m_size, gTextFont.m_size },
        { "technique font 0 size", track.m_techniqueFonts[0].m_size, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.value, c.expected) << c.field;

    // Six named techniques, then an empty string: slot 6, the first after the built-in ones,
    // starts without a name.
    const char* techniques[] = { "marcato", "staccato", "arco", "pizz", "legato", "slur", "" };
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ (track.m_techniqueNames[i], techniques[i]) << i;
    // No kit: every drum part holds pitch 60.
    for (const TDrumPart& part : track.m_drumMap)
        EXPECT_EQ (part.pitch, 60);
}

TEST_F (TrackTest, TracksOneToThirteenTakeTheColoursInTurn)
{
    // Twelve different colours, then 64 again: the thirteenth track starts the cycle over. Every
    // call of NewTrack in the loop takes the next colour, so an extra track made before it would
    // shift all the values.
    const int expected[13] = { 64, 66, 67, 68, 69, 70, 72, 73, 75, 76, 77, 78, 64 };
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ (NewTrack().GetColor(), expected[i]) << "track " << i + 1;
}

TEST_F (TrackTest, SortDrumMapPutsStaffOrderFirstAndDropsALaterDuplicate)
{
    // Kit order: 38, 99 (not in the staff order), 36, 38 again, 42.
    gStandardKitLookup = [] (const CTrack&, TDrumKitNote* out, int) {
        // A row reads pitch, head, staff position, voice. The two 38 rows differ in their heads, 1
        // and 4, so the check on the head below can tell which of them was kept.
        const TDrumKitNote kit[] = { { 38, 1, 1, 0 }, { 99, 2, 2, 0 }, { 36, 3, -6, 1 }, { 38, 4, 4, 0 }, { 42, 5, 5, 0 } };
        std::copy (std::begin (kit), std::end (kit), out);
        return 5;
    };
    const CTrack track = NewTrack();
    // 36, 38 and 42 come first in staff order, then 99, which that order lacks. Five notes went in
    // and one 38 was dropped, so four slots are filled and slot 4 onwards holds the filler pitch
    // 60.
    const int pitches[] = { 36, 38, 42, 99, 60, 60 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (track.m_drumMap[i].pitch, pitches[i]) << i;
    EXPECT_EQ (track.m_drumMap[0].staffPos, -6);
    EXPECT_EQ (track.m_drumMap[0].voice, 1);
    EXPECT_EQ (track.m_drumMap[1].head, 1);   // the first 38 wins
    EXPECT_EQ (track.m_drumMap[47].pitch, 60);
}

TEST_F (TrackTest, CopiesHaveIndependentItemBuffers)
{
    CTrack original = NewTrack();
    for (int i = 0; i < 3; ++i)
        original.InsertTrkBar (i, nullptr);
    // Track-bar 1 gets a single rest at clock 0. The copies change that clock to 480 and 960, and
    // the original must still read 0 after each change.
    RawItems::Fill (*original.GetTrkBar (1)->GetItems(), { RawItems::Rest (0, 0, 1) });
    std::strcpy (original.m_name, "Flute");

    CTrack copy (original);
    CItemArray& copied = *copy.GetTrkBar (1)->GetItems();
    // Comes before the write below: with a shared buffer the new clock would land in the original
    // too.
    ASSERT_NE (&copied, original.GetTrkBar (1)->GetItems());
    RawItems::Records (copied)[0]->m_clock = 480;
    std::strcpy (copy.m_name, "Oboe");
    EXPECT_EQ (RawItems::Records (*original.GetTrkBar (1)->GetItems())[0]->m_clock, 0);
    EXPECT_STREQ (original.m_name, "Flute");

    // CopyTo keeps the target's number and last bit; its buffers are its own.
    CTrack target = NewTrack();
    // Number and last bit are given values that the source does not have, so a CopyTo that
    // overwrote them would be noticed.
    target.m_number = 6;
    target.SetLastElement (true);
    ASSERT_TRUE (original.CopyTo (target));
    EXPECT_EQ (target.m_number, 6);
    EXPECT_TRUE (target.IsLastElement());
    EXPECT_EQ (target.GetNumTrkBars(), 3);
    RawItems::Records (*target.GetTrkBar (1)->GetItems())[0]->m_clock = 960;
    EXPECT_EQ (RawItems::Records (*original.GetTrkBar (1)->GetItems())[0]->m_clock, 0);

    // A copy refused half way leaves nothing behind (the leak check watches)
    // and the target as it was.
    CRawMemory::FailAfter (1);
    CTrack refused = NewTrack();
    EXPECT_FALSE (original.CopyTo (refused));
    // Ends the forced failure, so that what follows can allocate again.
    CRawMemory::Reset();
    // The source holds three track-bars. Finding none here shows that a copy that fails part of
    // the way hands over nothing, not even the track-bars it had already made.
    EXPECT_EQ (refused.GetNumTrkBars(), 0);
    EXPECT_EQ (refused.m_uniqueId, -1);

    // Removing a track-bar frees it; the others stay.
    original.RemoveTrkBar (0);
    EXPECT_EQ (original.GetNumTrkBars(), 2);
    // The remaining two moved down to indices 0 and 1, so index 2 is now past the end and gives
    // null.
    EXPECT_EQ (original.GetTrkBar (2), nullptr);
}

TEST_F (TrackTest, MuteAndSoloSwitchEachOtherOffOnce)
{
    CTrack track = NewTrack();
    // Index -1 means the track itself; 0 and up mean one of its voices.
    track.SetSolo (-1, true);
    // Written directly into a voice, so that the loop below can show that muting the whole track
    // also clears the marks of its voices.
    track.m_voices[2].voiceSoloMute = 3;
    track.SetMute (-1, true);
    EXPECT_TRUE (track.IsMute (-1));
    EXPECT_FALSE (track.IsSolo (-1));
    for (const TTrackVoice& v : track.m_voices)
        EXPECT_EQ (v.voiceSoloMute, 0);

    // Voices: soloing a muted voice unmutes it.
    CTrack voices = NewTrack();
    voices.SetMute (1, true);
    EXPECT_TRUE (voices.IsMute (1));
    voices.SetSolo (1, true);
    EXPECT_TRUE (voices.IsSolo (1));
    EXPECT_FALSE (voices.IsMute (1));
    voices.SetMute (6, true);   // beyond the four voices in use
    EXPECT_FALSE (voices.IsMute (6));

    // A file may set both flags; the calls end instead of answering each other.
    CTrack both = NewTrack();
    // Set directly because the setters switch one flag off when they set the other, so they would
    // not lead to this state.
    both.m_flags |= CTrack::MUTE | CTrack::SOLO;
    both.SetMute (1, true);
    both.SetSolo (2, true);
    both.SetMute (7, false);
    // The calls above name single voices, one of them beyond those in use. None of them lifts the
    // mute of the track itself.
    EXPECT_TRUE (both.IsMute (-1));
}

TEST_F (TrackTest, AccessorsFollowTransposition)
{
    CTrack track = NewTrack();
    track.m_rangeHigh = 84;
    track.m_transposeSteps = -2;
    EXPECT_EQ (track.GetRangeHigh(), 84);
    track.m_flags |= CTrack::TRANSPOSED;
    // The range moves only once the TRANSPOSED flag is set: 84 - 2 = 82. Before that the steps
    // were stored but had no effect on it.
    EXPECT_EQ (track.GetRangeHigh(), 82);
    // The display value has the opposite sign of the stored steps: -2 gives 2.
    EXPECT_EQ (track.GetDisplayTransposition(), 2);
    track.m_trackType = CTrack::TYPE_TABLATURE;
    // Flag and steps are still set, yet a tablature track ignores both: the range is back at 84
    // and the transposition reads 0.
    EXPECT_EQ (track.GetRangeHigh(), 84);
    EXPECT_EQ (track.GetTransposition(), 0);

    CTrack key = NewTrack();
    key.m_key = 2;
    key.m_transposeSteps = -1;
    // The table is indexed by semitone within the octave, so -1 step wraps round to -1 + 12 = 11.
    EXPECT_EQ (key.GetTransposedKey(), KeyInfo (2).transposeKey[11]);
    EXPECT_TRUE (key.IsTransposing());
    key.m_transposeSteps = 0;
    EXPECT_EQ (key.GetTransposedKey(), 2);

    struct TStaves
    {
        int type;
        int staves;
    };
    // Types 1 and 2 give two and three staves, but 3 and 4 drop back to one, so the count cannot
    // be worked out as type + 1.
    for (const TStaves c : { TStaves { 0, 1 }, TStaves { 1, 2 }, TStaves { 2, 3 }, TStaves { 3, 1 }, TStaves { 4, 1 } })
    {
        key.m_trackType = c.type;
        EXPECT_EQ (key.GetNumStaves(), c.staves) << c.type;
    }
}

TEST_F (TrackTest, SettersIgnoreOutOfRangeEntries)
{
    CTrack track = NewTrack();
    TPlayback record {};
    // 77 serves as a marker: finding it in an entry means that the setter accepted the index.
    record.m_velValue = 77;
    track.SetArticulationEvent (38, record);
    // Entry 38 exists in the table, as this read shows, but the setter refuses it while it takes
    // 41. The valid codes therefore have a gap and cannot be checked against an upper limit alone.
    EXPECT_NE (track.m_articulationMap.m_entries[38].m_velValue, 77);
    track.SetArticulationEvent (41, record);
    EXPECT_EQ (track.m_articulationMap.m_entries[41].m_velValue, 77);
    track.SetExpressionEvent (16, record);
    TPlayback out {};
    // Techniques use entries 0 to 15. Index 16 is one past the end, so the setter ignores it and
    // the getter reports false.
    EXPECT_FALSE (track.GetExpressionEvent (16, out));
    track.SetExpressionEvent (15, record);
    EXPECT_TRUE (track.GetExpressionEvent (15, out));
    EXPECT_EQ (out.m_velValue, 77);

    // Voice -1 stands for all eight voices, not only the four in use.
    track.SetStemDir (-1, 2);
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ (track.GetStemDir (v), 2);
    EXPECT_FALSE (track.IsStemAuto (3));

    track.m_voices[0].libraryIndex = 5000;
    EXPECT_EQ (track.GetVoiceLibrary (0), 0);
    // The getter repairs as well as reads: asking for the library of a voice with index 5000
    // returned 0 and also stored 0 in the field.
    EXPECT_EQ (track.m_voices[0].libraryIndex, 0);
    track.SetVoiceLibrary (-1, -4);
    EXPECT_EQ (track.m_voices[5].libraryIndex, 0);
    track.SetVoiceChannel (3, -2);
    EXPECT_EQ (track.GetVoiceChannel (3), 0);

    EXPECT_TRUE (track.SetNumVoices (12));
    // The count is held between 1 and 8, so 12 becomes 8 and 0 becomes 1; the call still returns
    // true for 12.
    EXPECT_EQ (track.m_numVoices, 8);
    track.SetNumVoices (0);
    EXPECT_EQ (track.m_numVoices, 1);

    // Counts read from files never reach past the voices and tunings.
    track.SetNumVoicesFromFile (20);
    EXPECT_EQ (track.m_numVoices, 8);
    track.SetNumVoicesFromFile (0);
    // Unlike SetNumVoices, the file variant lets 0 stand and only limits the upper end.
    EXPECT_EQ (track.m_numVoices, 0);
    track.SetNumStrings (255);
    EXPECT_EQ (track.GetNumStrings(), 8);
    track.m_numStrings = 200;   // a record copied from elsewhere
    // The field was written past its setter, so the getter has to apply the limit of 8 once more.
    EXPECT_EQ (track.GetNumStrings(), 8);

    // Bank and program share one number: (5 << 8) | 200 is 1480. The bank comes back in place as
    // 1280, and the low byte 200 comes back as a signed byte, -56.
    track.m_voices[2].patchId = (5 << 8) | 200;
    EXPECT_EQ (track.GetVoiceBank (2), 5 << 8);
    EXPECT_EQ (track.GetVoiceProgram (2), static_cast<std::int8_t> (200));
}

TEST_F (TrackTest, CopySettingsLeavesIdentityTechniquesAndTrackBarsAlone)
{
    CTrack source = NewTrack();
    std::strcpy (source.m_name, "Horn");
    std::strcpy (source.m_techniqueNames[0], "flutter");
    source.m_transposeSteps = -7;
    source.m_viewFlags = CTrack::HIDDEN | CTrack::SHOW_PART_NAME;
    source.m_uniqueId = 12;

    CTrack target = NewTrack();
    target.m_number = 3;
    target.InsertTrkBar (0, nullptr);
    source.CopySettings (target);
    EXPECT_STREQ (target.m_name, "Horn");
    EXPECT_EQ (target.m_transposeSteps, -7);
    // HIDDEN does not travel with the settings, and the target ends up with SHOW_IMAGE although
    // the source lacks it.
    EXPECT_EQ (target.m_viewFlags, CTrack::SHOW_IMAGE | CTrack::SHOW_PART_NAME);
    EXPECT_STREQ (target.m_techniqueNames[0], "marcato");
    EXPECT_EQ (target.m_number, 3);
    EXPECT_EQ (target.m_uniqueId, -1);
    EXPECT_EQ (target.GetNumTrkBars(), 1);
}

// The picture is the built-in one the instrument table names for the index;
// a negative index, or one past the table's last row (195), has none.
TEST_F (TrackTest, ImageComesFromTheInstrumentTable)
{
    struct TCase
    {
        int imageIndex;
        bool hasPicture;
    };
    // The pairs -1 and 0, and 195 and 196, sit on either side of the two limits.
    const TCase cases[] = { { -1, false }, { 0, true }, { 40, true }, { 195, true }, { 196, false }, { 1000, false } };
    CTrack track = NewTrack();
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.imageIndex);
        track.m_imageIndex = c.imageIndex;
        const juce::Image image = track.GetImage();
        EXPECT_EQ (image.isValid(), c.hasPicture);
        if (c.hasPicture)
        {
            const juce::Image expected = LoadResourceImage (GetInstrumentImageName (c.imageIndex));
            // Without a valid reference picture the comparisons below would prove nothing, so the
            // test stops here.
            ASSERT_TRUE (expected.isValid());
            EXPECT_EQ (image.getBounds(), expected.getBounds());
            // Different pictures may share a size, so one pixel from the middle is compared as
            // well.
            EXPECT_EQ (image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2),
                       expected.getPixelAt (expected.getWidth() / 2, expected.getHeight() / 2));
        }
    }
}
