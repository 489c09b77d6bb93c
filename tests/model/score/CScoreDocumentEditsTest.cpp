// The score's document-wide edits: appending an open score (into an empty
// score, at concert pitch, undone), emptying measures, the instrument
// defaults and their question, play flags, free channels, a bracket slot
// removed, the title page, and re-layout after paper changes.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "items/CDynamic.h"
#include "items/COttava.h"
#include "items/CScoreTrackEdits.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/DocumentEditLinks.h"
#include "model/score/PartLinks.h"
#include "prefs/TPrefs.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    CScore* gAppendSource = nullptr;

    class DocumentEditsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gAppendSource = &m_source;
            gDocumentEditLinks.openScore = [] (int index) { return index == 1 ? gAppendSource : nullptr; };
        }
        void TearDown() override
        {
            gAppendSource = nullptr;
            ResetProgramGlobals();
        }

        // A live item count of a track-bar.
        static int CountItems (CScore& score, int track, int bar)
        {
            CTrkBar* trkBar = score.GetTrkBar (track, bar);
            return trkBar != nullptr && trkBar->GetItems() != nullptr
                       ? static_cast<int> (trkBar->GetItems()->GetLiveRecords().size())
                       : -1;
        }

        // A clef record in a track-bar, so that copies can be seen.
        static void PutClef (CScore& score, int track, int bar)
        {
            RawItems::TBytes clef = RawItems::Clef (0, 0, 0);
            score.GetTrkBar (track, bar)->InsertItem (RawItems::Item (clef), false);
        }

        CScore m_main;
        CScore m_source;
    };
}

// Into a score without tracks: one track per source track, every measure
// and its track-bars copied; undo gives the empty score back.
TEST_F (DocumentEditsTest, AppendIntoEmptyScore)
{
    ScoreFixture::BuildLaidOut (m_source, 2, 3, 3, 1);
    std::strcpy (m_source.GetTrack (1)->m_name, "Viola");
    PutClef (m_source, 1, 2);
    gScore = gMainScore = &m_main;

    ASSERT_TRUE (m_main.AppendScore (1, 0, -1));
    ASSERT_EQ (m_main.GetNumTracks(), 2);
    EXPECT_EQ (m_main.GetNumBars(), 3);
    EXPECT_STREQ (m_main.GetTrack (1)->m_name, "Viola");
    EXPECT_EQ (CountItems (m_main, 1, 2), 1);
    EXPECT_EQ (CountItems (m_main, 0, 2), 0);
    EXPECT_EQ (m_main.GetUndoText(), "Undo Append Score");

    ASSERT_TRUE (m_main.Undo());
    EXPECT_EQ (m_main.GetNumTracks(), 0);
}

// Appending after a measure empties the measures from the next one on in
// the tracks from the first target track, then copies into them; asking for a score
// that is not open (or the score itself) changes nothing.
TEST_F (DocumentEditsTest, AppendAfterMeasure)
{
    ScoreFixture::BuildLaidOut (m_source, 1, 2, 2, 1);
    PutClef (m_source, 0, 0);
    ScoreFixture::BuildLaidOut (m_main, 2, 4, 4, 1);
    for (int bar : { 0, 2, 3 })
        PutClef (m_main, 0, bar);
    PutClef (m_main, 1, 3);
    gScore = gMainScore = &m_main;

    EXPECT_FALSE (m_main.AppendScore (0, 1, 0));
    gAppendSource = &m_main;
    EXPECT_FALSE (m_main.AppendScore (1, 1, 0));
    gAppendSource = &m_source;
    EXPECT_EQ (m_main.GetNumUndoTasks(), 0);

    ASSERT_TRUE (m_main.AppendScore (1, 1, 1));
    EXPECT_EQ (m_main.GetNumBars(), 4);
    EXPECT_EQ (CountItems (m_main, 0, 0), 1);   // before the target track: kept
    EXPECT_EQ (CountItems (m_main, 0, 2), 1);
    EXPECT_EQ (CountItems (m_main, 1, 2), 1);   // source track 0, measure 0
    EXPECT_EQ (CountItems (m_main, 1, 3), 0);   // emptied, nothing copied onto it
}

// Both scores are switched to concert pitch for the copy and shown
// transposed again afterwards; the copy happens in between.
TEST_F (DocumentEditsTest, AppendCopiesAtConcertPitch)
{
    static std::vector<juce::String> calls;
    calls.clear();
    ScoreFixture::BuildLaidOut (m_source, 1, 1, 1, 1);
    PutClef (m_source, 0, 0);
    ScoreFixture::BuildLaidOut (m_main, 1, 2, 2, 1);
    m_main.m_settings.transposed = true;
    gScore = gMainScore = &m_main;
    static CScore* main = nullptr;
    main = &m_main;
    gDocumentEditLinks.setTrackNotation = [] (CScore& score, int track, bool transposed) {
        if (&score == main)
            calls.push_back (juce::String (track) + (transposed ? " written" : " concert") + " items "
                             + juce::String (CountItems (score, 0, 1)));
    };

    ASSERT_TRUE (m_main.AppendScore (1, 0, 0));
    EXPECT_EQ (calls, (std::vector<juce::String> { "0 concert items 0", "0 written items 1" }));
    EXPECT_TRUE (m_main.m_settings.transposed);
    EXPECT_FALSE (m_source.m_settings.transposed);
}

// Bar-level items but the beat chart go from the first measure on, and
// the track-bars from the first track on.
TEST_F (DocumentEditsTest, ClearBarsKeepsBeatChartsAndEarlierTracks)
{
    ScoreFixture::BuildLaidOut (m_main, 2, 3, 3, 1);
    for (int bar = 0; bar < 3; ++bar)
    {
        PutClef (m_main, 0, bar);
        PutClef (m_main, 1, bar);
        RawItems::TBytes chart = RawItems::Record (BEATCHART_OBJ, 30, 0, 0);
        RawItems::TBytes text = RawItems::Record (BARNUMBER_OBJ, 56, 0, 0);
        m_main.GetBar (bar)->AddBarItem (RawItems::Item (chart));
        m_main.GetBar (bar)->AddBarItem (RawItems::Item (text));
    }

    m_main.ClearBars (1, 1);
    const auto types = [this] (int bar) {
        std::vector<int> found;
        for (CBarItem* item : m_main.GetBar (bar)->GetItems()->GetLiveRecords())
            found.push_back (static_cast<int> (item->m_type));
        return found;
    };
    EXPECT_EQ (types (0).size(), 2u);
    EXPECT_EQ (types (1), std::vector<int> { static_cast<int> (BEATCHART_OBJ) });
    EXPECT_EQ (types (2), std::vector<int> { static_cast<int> (BEATCHART_OBJ) });
    EXPECT_EQ (CountItems (m_main, 0, 2), 1);
    EXPECT_EQ (CountItems (m_main, 1, 0), 1);
    EXPECT_EQ (CountItems (m_main, 1, 1), 0);
    EXPECT_EQ (CountItems (m_main, 1, 2), 0);
}

// With ask on, the answer No changes no item and the question is asked
// once with its two lines; with ask off nothing is asked and the dynamic
// takes the track's volume controller.
TEST_F (DocumentEditsTest, ChangeInstrumentAsksOnce)
{
    ScoreFixture::BuildLaidOut (m_main, 1, 2, 2, 1);
    gScore = gMainScore = &m_main;
    m_main.GetTrack (0)->m_volumeController = 11;
    std::vector<CDynamic*> dynamics;
    for (int bar = 0; bar < 2; ++bar)
    {
        auto* dynamic = static_cast<CDynamic*> (m_main.GetTrkBar (0, bar)->CreateItem (DYNAMIC_OBJ, 0));
        ASSERT_NE (dynamic, nullptr);
        dynamic->m_playType = CDynamic::PLAY_CONTROLLER;
        dynamic->m_ctrl = 7;
        dynamics.push_back (dynamic);
    }
    CAlert::StartRecording();
    CAlert::SetRecordedAnswer (-1);

    EXPECT_FALSE (m_main.ChangeInstrument (0, true, nullptr));
    EXPECT_EQ (CAlert::GetRecorded(),
               juce::StringArray (": Do you wish to replace the current track's\n"
                                  "articulations and volume controllers with the new defaults?"));
    for (CDynamic* dynamic : dynamics)
        EXPECT_EQ (dynamic->m_ctrl, 7);

    CAlert::Reset();
    CAlert::StartRecording();
    EXPECT_TRUE (m_main.ChangeInstrument (0, false, nullptr));
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());
    for (CDynamic* dynamic : dynamics)
        EXPECT_EQ (dynamic->m_ctrl, 11);
}

// A slur takes the slur entry of the track's technique map; with ask on
// and the answer Yes it changes after the one question.
TEST_F (DocumentEditsTest, ChangeInstrumentGivesSlursTheirTechnique)
{
    ScoreFixture::BuildLaidOut (m_main, 1, 1, 1, 1);
    gScore = gMainScore = &m_main;
    CTrack& track = *m_main.GetTrack (0);
    TPlayback& slurEntry = track.m_expressionMap.m_entries[5];
    slurEntry.m_durValue = 95;
    slurEntry.m_flags = TPlayback::DURATION_FLAG;
    CBarItem* slur = m_main.GetTrkBar (0, 0)->CreateItem (SLUR_OBJ, 0);
    ASSERT_NE (slur, nullptr);
    CAlert::StartRecording();
    CAlert::SetRecordedAnswer (1);

    EXPECT_TRUE (m_main.ChangeInstrument (0, true, nullptr));
    EXPECT_EQ (CAlert::GetRecorded().size(), 1);
    TPlayback playback {};
    slur->GetPlayback (playback);
    EXPECT_EQ (playback.m_durValue, 95);
    EXPECT_EQ (playback.m_flags, TPlayback::DURATION_FLAG);
}

// Without any solo every voice that is not muted (nor its track) plays;
// with a soloed voice only it plays, unless it is muted.
TEST_F (DocumentEditsTest, PlayFlagsFromMuteAndSolo)
{
    ScoreFixture::BuildLaidOut (m_main, 2, 1, 1, 1);
    CTrack& first = *m_main.GetTrack (0);
    CTrack& second = *m_main.GetTrack (1);
    first.m_voices[1].voiceSoloMute = 0x01;
    second.m_flags |= CTrack::MUTE;

    m_main.UpdateTrackFlags();
    EXPECT_EQ (first.m_voices[0].playFlag, 1);
    EXPECT_EQ (first.m_voices[1].playFlag, 0);
    EXPECT_EQ (second.m_voices[0].playFlag, 0);
    EXPECT_NE (first.m_flags & CTrack::PLAY, 0);
    EXPECT_EQ (second.m_flags & CTrack::PLAY, 0);

    first.m_voices[2].voiceSoloMute = 0x02;
    second.m_voices[0].voiceSoloMute = 0x02;
    m_main.UpdateTrackFlags();
    EXPECT_EQ (first.m_voices[0].playFlag, 0);
    EXPECT_EQ (first.m_voices[2].playFlag, 1);
    EXPECT_EQ (second.m_voices[0].playFlag, 0);   // soloed, but its track is muted
}

// The lowest free channel of a device: 0 for a device without tracks; with
// channels 0-8 in use and no plug-in, 9 is taken by the drums and 10 is
// free; a channel outside 0-15 marks nothing.
TEST_F (DocumentEditsTest, FreeChannelsOfDevice)
{
    ScoreFixture::BuildLaidOut (m_main, 2, 1, 1, 1);
    for (int t = 0; t < 2; ++t)
        for (int v = 0; v < CTrack::NUM_VOICES; ++v)
        {
            TTrackVoice& voice = m_main.GetTrack (t)->m_voices[v];
            voice.deviceId = 5;
            voice.pluginIndex = -1;
            voice.channel = static_cast<std::uint8_t> (t == 0 ? v : 8);
        }
    m_main.GetTrack (1)->m_voices[3].channel = 200;

    std::uint8_t flags[16];
    int device = 6;
    EXPECT_EQ (m_main.GetTrackSetFlags (device, flags), 0);
    device = 5;
    EXPECT_EQ (m_main.GetTrackSetFlags (device, flags), 10);
    EXPECT_EQ (flags[9], 0);
    EXPECT_EQ (flags[15], 1);

    // An audio node resolves to the device of the track holding it.
    m_main.GetTrack (1)->m_voices[0].pluginIndex = 4;
    EXPECT_EQ (m_main.TrackIdToIndex (3004), 5);
    EXPECT_EQ (m_main.TrackIdToIndex (3009), -1);
    EXPECT_EQ (m_main.TrackIdToIndex (2999), 2999);
}

// The other voices on the same device and channel take the settings that
// are set; a voice on another channel keeps its own.
TEST_F (DocumentEditsTest, SharedChannelSettings)
{
    ScoreFixture::BuildLaidOut (m_main, 2, 1, 1, 1);
    for (int t = 0; t < 2; ++t)
        for (TTrackVoice& voice : m_main.GetTrack (t)->m_voices)
        {
            voice.deviceId = 2;
            voice.channel = 3;
            voice.volume = 50;
            voice.reverb = 10;
            voice.patchId = 0x0105;
        }
    m_main.GetTrack (1)->m_voices[4].channel = 4;
    TTrackVoice& source = m_main.GetTrack (0)->m_voices[0];
    source.volume = 90;
    source.reverb = -1;
    source.patchId = 0x0207;

    m_main.SyncSharedChannel (0, 0);
    const TTrackVoice& shared = m_main.GetTrack (1)->m_voices[0];
    EXPECT_EQ (shared.volume, 90);
    EXPECT_EQ (shared.reverb, 10);
    EXPECT_EQ (shared.patchId, 0x0207);
    EXPECT_EQ (m_main.GetTrack (0)->m_voices[1].volume, 90);
    EXPECT_EQ (m_main.GetTrack (1)->m_voices[4].volume, 50);
}

// Removing slot 0 of a two-staff bracket moves slot 1 into its place on
// both staves, with its offset counted from the removed one and at most
// -100, and frees the last slot.
TEST_F (DocumentEditsTest, BracketSlotRemoved)
{
    ScoreFixture::BuildLaidOut (m_main, 3, 1, 1, 1);
    CLine& line = *m_main.GetLine (0);
    for (int s = 0; s < 2; ++s)
    {
        CStaff& staff = *line.GetStaff (s);
        staff.m_brackets[0] = { TBracket::HOOKED, static_cast<std::uint8_t> (s == 0 ? 5 : 0), 0, 0, 0, -20 };
        staff.m_brackets[1] = { TBracket::BRACE, 0, 0, 0, 0, -300 };
        staff.m_brackets[3] = { TBracket::THIN, 0, 0, 0, 0, 0 };
    }

    m_main.SetBracketSpan (0, 0);
    for (int s = 0; s < 3; ++s)
    {
        const CStaff& staff = *line.GetStaff (s);
        if (s == 2)
        {
            EXPECT_EQ (staff.m_brackets[0].type, TBracket::NONE);
            continue;
        }
        EXPECT_EQ (staff.m_brackets[0].type, TBracket::BRACE) << s;
        EXPECT_EQ (staff.m_brackets[0].hOffset, -280) << s;
        EXPECT_EQ (staff.m_brackets[2].type, TBracket::THIN) << s;
        EXPECT_EQ (staff.m_brackets[2].hOffset, -100) << s;
        EXPECT_EQ (staff.m_brackets[3].type, TBracket::NONE) << s;
    }
}

// A title page is a blank page without systems; the page items of later
// pages move one page on.
TEST_F (DocumentEditsTest, TitlePageInserted)
{
    ScoreFixture::BuildLaidOut (m_main, 1, 4, 2, 1);
    ASSERT_EQ (m_main.GetNumPages(), 2);
    ASSERT_TRUE (m_main.InsertTitlePage (0, false));
    ASSERT_EQ (m_main.GetNumPages(), 3);
    EXPECT_EQ (m_main.GetPage (0)->m_isBlank, 1);
    EXPECT_EQ (m_main.GetPage (0)->m_numLines, 0);
    EXPECT_EQ (m_main.GetPage (1)->m_isBlank, 0);
    EXPECT_EQ (m_main.GetPageOfLine (0), 1);

    ASSERT_TRUE (m_main.InsertTitlePage (2, true));
    EXPECT_EQ (m_main.GetPage (3)->m_isBlank, 1);
    EXPECT_FALSE (m_main.InsertTitlePage (9, false));
}

// A smaller page scale with re-layout puts more systems on a page and
// keeps the linear view on; landscape with re-layout paginates again.
TEST_F (DocumentEditsTest, PaperChangesLayOutAgain)
{
    ScoreFixture::BuildLaidOut (m_main, 4, 24, 2, 3);
    gScore = gMainScore = &m_main;
    m_main.RelayoutPages();
    const int pages = m_main.GetNumPages();
    static int zoom = 0;
    gPartLinks.setViewZoom = [] (int percent) { zoom = percent; };

    m_main.SetLandscape (true, true);
    EXPECT_GT (m_main.GetNumPages(), pages);
    EXPECT_EQ (zoom, m_main.GetZoom());
    m_main.SetLandscape (false, true);
    EXPECT_EQ (m_main.GetNumPages(), pages);

    m_main.SetPageScale (40, true);
    EXPECT_LT (m_main.GetNumPages(), pages);

    m_main.SetLinearView (true, false);
    m_main.SetPageScale (60, true);
    EXPECT_TRUE (m_main.IsLinearView());
}

// The ottava's pitch offset follows its kind; its flag byte holds the kind
// on top of the four flags; the span and end come from the end measure.
TEST_F (DocumentEditsTest, OttavaRecordFromItsEnds)
{
    ScoreFixture::BuildLaidOut (m_main, 1, 3, 3, 1);
    gScore = gMainScore = &m_main;
    struct TCase
    {
        int kind;
        int pitchOffset;
    };
    for (const TCase& c : { TCase { 0, 12 }, TCase { 1, -12 }, TCase { 2, 24 }, TCase { 3, -24 } })
    {
        auto* ottava = static_cast<COttava*> (m_main.AddOttava (0, 2000, 2, 300, 0, -40, c.kind, 0x05, 0));
        ASSERT_NE (ottava, nullptr);
        EXPECT_EQ (ottava->m_pitchOffset, c.pitchOffset);
        EXPECT_EQ (ottava->GetOttavaType(), c.kind);
        EXPECT_EQ (ottava->m_ottavaFlags & 0x0F, 0x05);
        EXPECT_EQ (ottava->m_slot, MAX_SLOT);
        EXPECT_EQ (ottava->m_endBar, 2);
        EXPECT_EQ (ottava->m_endSlot, 300);
        EXPECT_EQ (ottava->m_vOffset, -40);
        EXPECT_EQ (ottava->m_lineVOffsets[15], -40);
    }
    EXPECT_EQ (m_main.AddOttava (2, 0, 1, 0, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ (m_main.AddOttava (0, 0, 1, 0, 5, 0, 0, 0, 0), nullptr);
}

// A track shown transposed: its staves take the transposed key, a key
// signature in a measure too, with the enharmonic switches; back at
// concert pitch everything is as before. Drum tracks never transpose.
TEST_F (DocumentEditsTest, TrackShownTransposed)
{
    ScoreFixture::BuildLaidOut (m_main, 2, 2, 1, 2);
    gScore = gMainScore = &m_main;
    CTrack& track = *m_main.GetTrack (0);
    track.m_transposeSteps = 2;
    track.m_transposeClef = track.m_clef;
    RawItems::TBytes keySig = RawItems::Record (KEYSIG_OBJ, 32, 0, 0);
    keySig[20] = 0;
    m_main.GetTrkBar (0, 1)->InsertItem (RawItems::Item (keySig), false);

    m_main.SetTrackNotation (0, true);
    const int transposedKey = m_main.GetLine (0)->GetStaff (0)->GetKey();
    EXPECT_NE (transposedKey, 0);
    EXPECT_EQ (m_main.GetLine (1)->GetStaff (0)->GetKey(), transposedKey);
    EXPECT_EQ (m_main.GetLine (0)->GetStaff (1)->GetKey(), 0);
    EXPECT_NE (track.m_flags & CTrack::TRANSPOSED, 0);
    CBarItem* key = m_main.GetTrkBar (0, 1)->GetFirstItem();
    ASSERT_TRUE (key != nullptr && key->IsKeySig());
    EXPECT_EQ (reinterpret_cast<std::int8_t*> (key)[20], transposedKey);

    m_main.SetTrackNotation (0, false);
    EXPECT_EQ (m_main.GetLine (0)->GetStaff (0)->GetKey(), 0);
    EXPECT_EQ (reinterpret_cast<std::int8_t*> (m_main.GetTrkBar (0, 1)->GetFirstItem())[20], 0);
    EXPECT_EQ (track.m_flags & CTrack::TRANSPOSED, 0);

    CTrack& drums = *m_main.GetTrack (1);
    drums.m_trackType = CTrack::TYPE_DRUM;
    drums.m_transposeSteps = 2;
    m_main.SetTrackNotation (1, true);
    EXPECT_EQ (drums.m_flags & CTrack::TRANSPOSED, 0);

    track.m_ksEnharmonic = 0x03;
    EXPECT_EQ (CScoreTrackEdits::ApplyEnharmonicSwitches (track, 13), 6);
    EXPECT_EQ (CScoreTrackEdits::ApplyEnharmonicSwitches (track, 14), 5);
    track.m_ksEnharmonic = 0;
    EXPECT_EQ (CScoreTrackEdits::ApplyEnharmonicSwitches (track, 13), 13);
}

// A staff taken out of a three-staff track: items on it are deleted (a
// note's heads on it go, its heads below move up), items below move up,
// symbols go to staff 0.
TEST_F (DocumentEditsTest, StaffItemsRemoved)
{
    ScoreFixture::BuildLaidOut (m_main, 1, 1, 1, 1);
    gScore = gMainScore = &m_main;
    CTrkBar& trkBar = *m_main.GetTrkBar (0, 0);
    RawItems::Fill (*trkBar.GetItems(),
                    { RawItems::Record (DYNAMIC_OBJ, 46, 0, 0, 1), RawItems::Record (DYNAMIC_OBJ, 46, 0, 0, 2),
                      RawItems::Record (SYMBOL_OBJ, 70, 0, 0, 2),
                      RawItems::Note (0, 0, 3, 0, 0, { { 1 }, { 2 } }) });

    m_main.RemoveStaffItems (0, 1);
    const std::vector<CBarItem*> items = RawItems::Records (*trkBar.GetItems());
    ASSERT_EQ (items.size(), 4u);
    EXPECT_TRUE (items[0]->IsMarkedDeleted());
    EXPECT_EQ (items[1]->GetItemSV().staff, 1);
    EXPECT_EQ (items[2]->GetItemSV().staff, 0);
    const CBarItem& note = *items[3];
    EXPECT_FALSE (note.IsMarkedDeleted());
    EXPECT_EQ (reinterpret_cast<const std::uint8_t*> (&note)[27], 1);   // one head left
    EXPECT_EQ (note.GetPartStaff (0), 1);
}

// A measure filled with many notes makes its system overfull: with "Wrap"
// off its system keeps its measures, with "Wrap" on the measures re-flow.
TEST_F (DocumentEditsTest, RespaceBarWrapsOnlyWhenAsked)
{
    ScoreFixture::BuildLaidOut (m_main, 1, 8, 4, 2);
    gScore = gMainScore = &m_main;
    std::vector<RawItems::TBytes> notes;
    for (int n = 0; n < 32; ++n)
        notes.push_back (RawItems::Note (n * 60, 0, 7));
    for (int bar = 0; bar < 4; ++bar)
        RawItems::Fill (*m_main.GetTrkBar (0, bar)->GetItems(), notes);
    // Systems placed off the page's left edge, as on a page with margins.
    for (int l = 0; l < m_main.GetNumLines(); ++l)
        m_main.GetLine (l)->m_xPos = 600;
    const auto counts = [this] {
        std::vector<int> bars;
        for (int l = 0; l < m_main.GetNumLines(); ++l)
            bars.push_back (m_main.GetLine (l)->m_numBars);
        return bars;
    };
    const std::vector<int> before = counts();

    gPrefs.m_wrap = false;
    for (int bar = 0; bar < 4; ++bar)
        ASSERT_TRUE (m_main.RespaceBar (bar));
    EXPECT_NE (m_main.GetLine (0)->m_overfull, 0);
    EXPECT_EQ (counts(), before);

    gPrefs.m_wrap = true;
    ASSERT_TRUE (m_main.RespaceBar (1));
    EXPECT_NE (counts(), before);
    EXPECT_FALSE (m_main.RespaceBar (99));
}

// The current measure's beat chart is shown on the current track; for all
// measures every one takes its new state.
TEST_F (DocumentEditsTest, BeatChartDisplayToggled)
{
    ScoreFixture::BuildLaidOut (m_main, 3, 4, 4, 1);
    m_main.SetCurPosition (2, -1, 1, -1);
    m_main.ToggleBeatChartDisplay (false);
    EXPECT_NE (m_main.GetBar (1)->m_flags & CBar::SHOW_BEAT_CHART, 0);
    EXPECT_EQ (m_main.GetBar (1)->m_bcStaff, 2);
    EXPECT_EQ (m_main.GetBar (0)->m_flags & CBar::SHOW_BEAT_CHART, 0);

    m_main.ToggleBeatChartDisplay (true);
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ (m_main.GetBar (b)->m_flags & CBar::SHOW_BEAT_CHART, 0) << b;
    m_main.ToggleBeatChartDisplay (true);
    for (int b = 0; b < 4; ++b)
    {
        EXPECT_NE (m_main.GetBar (b)->m_flags & CBar::SHOW_BEAT_CHART, 0) << b;
        EXPECT_EQ (m_main.GetBar (b)->m_bcStaff, 2) << b;
    }
}
