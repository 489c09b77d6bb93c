// The drum map's look-ups and the mapping between pitches and staff
// positions on drum, tablature and normal staves.

#include "TrkBarFixture.h"

#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemTypes.h"
#include "model/items/TMidiPendingNote.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarServices.h"
#include "music/PitchSpelling.h"

#include <array>

namespace
{
    class TrackDrumMapTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            Build (1, 2);
            m_track = m_score.GetTrack (0);
            for (TDrumPart& part : m_track->m_drumMap)
                part = TDrumPart { 0, 0, 0, 0, 0 };
            m_track->m_drumMap[0] = TDrumPart { 36, 5, -6, 1, 9 };
            m_track->m_drumMap[1] = TDrumPart { 38, 7, 1, 0, 9 };
            m_track->m_drumMap[2] = TDrumPart { 42, 12, 9, 1, 9 };
            m_track->m_trackType = CTrack::TYPE_DRUM;
        }

        CTrack* m_track = nullptr;
    };
}

// The look-ups answer from the first matching entry; a voice without an
// entry falls back as each operation says.
TEST_F (TrackDrumMapTest, LookUpsFindTheFirstMatchingEntry)
{
    CTrack& t = *m_track;
    EXPECT_EQ (t.MapPitchToStaff (36, 0, 0, 0), -6);      // no voice 0 entry: the first with the pitch
    EXPECT_EQ (t.MapPitchToStaff (38, 0, 0, 0), 1);
    EXPECT_EQ (t.MapPitchToStaff (50, 0, 0, 0), 0);
    EXPECT_EQ (t.MapStaffToPitch (1, 1, 0, 0), 38);       // no voice 1 entry there: the voice 0 one
    EXPECT_EQ (t.MapStaffToPitch (-6, 1, 0, 0), 36);
    gCurTrack = &t;
    EXPECT_EQ (CTrack::GetCurDrumPitch (-6, 5), 36);      // found at voice 1 in the voice scan
    EXPECT_EQ (CTrack::GetCurDrumPitch (3, 0), 0);
    EXPECT_EQ (t.GetDrumHead (36, 1, 0), 5);
    EXPECT_EQ (t.GetDrumHead (38, 3, 0), 7);               // the voice 0 entry
    EXPECT_EQ (t.GetDrumHead (36, 0, 0), 0);
    EXPECT_EQ (t.FindDrumPart (9, 1), 2);
    EXPECT_EQ (t.FindDrumPartByPitchVoice (42, 0), -1);
    EXPECT_EQ (t.GetDrumVoiceForPitch (42), 1);
    EXPECT_EQ (t.GetVoiceAtStaffPos (1), 0);
    EXPECT_EQ (t.GetVoiceAtStaffPos (2), -1);
    EXPECT_EQ (t.GetDrumHeadAt (9, 1), 12);

    // Indexes outside 0-47 read 0 and store nothing.
    EXPECT_EQ (t.GetDrumPartHead (48), 0);
    EXPECT_EQ (t.GetDrumPartPitch (-1), 0);
    TDrumPart entry {};
    EXPECT_FALSE (t.GetDrumPart (48, entry));
    t.SetDrumPart (48, TDrumPart { 1, 1, 1, 1, 1 });
    EXPECT_TRUE (t.GetDrumPart (2, entry));
    EXPECT_EQ (entry.pitch, 42);
}

// Tablature: the string's line, the fret head from the tuning and capo (a
// string outside 0-7 reads a tuning of 0), the pitch from a line's fret.
TEST_F (TrackDrumMapTest, TablatureMapsStringsAndFrets)
{
    CTrack& t = *m_track;
    t.m_trackType = CTrack::TYPE_TABLATURE;
    t.m_lineMap = 0x7E0;                 // six lines: 4, 2, 0, -2, -4, -6 from the top
    const int tunings[] = { 64, 59, 55, 50, 45, 40 };
    for (int s = 0; s < 6; ++s)
        t.SetTuning (s, tunings[s]);
    t.m_capo = 1;

    EXPECT_EQ (t.MapPitchToStaff (1, 0, 0, 0), 2);      // the second string's line
    EXPECT_EQ (t.GetDrumHead (62, 0, 1), 62 - 59 - 2 + 32);
    EXPECT_EQ (t.GetDrumHead (50, 0, 0), 0);            // below the open string
    EXPECT_EQ (t.GetDrumHead (10, 0, 12), 10 - 0 - 2 + 32);
    EXPECT_EQ (t.MapStaffToPitch (2, 0, 3, 0), 3 + 2 + 59);
}

// Normal staves map through the clef and key and keep pitches within 0-127.
TEST_F (TrackDrumMapTest, NormalStavesUseTheClefAndKey)
{
    CTrack& t = *m_track;
    t.m_trackType = 0;
    EXPECT_EQ (t.MapPitchToStaff (71, 0, 0, 0), 0);     // B on the treble staff's middle line
    EXPECT_EQ (t.MapStaffToPitch (0, 0, 0, 0), 71);
    EXPECT_EQ (t.GetDrumHead (36, 1, 0), 0);
    const int high = t.MapStaffToPitch (120, 0, 0, 0);
    EXPECT_GE (high, 116);
    EXPECT_LE (high, 127);
}

namespace
{
    int gRenotations = 0;

    // The heads (pitch, staff position, head code) of the notes of a type in a voice of bar 0.
    std::vector<std::array<int, 4>> DrumHeads (CTrkBar& trkBar, TItemType type, int voice)
    {
        std::vector<std::array<int, 4>> heads;
        CBarItem* cursor = nullptr;
        while (trkBar.GetNextItemOfType (cursor, type, { 0, voice }))
        {
            const auto* bytes = reinterpret_cast<const std::uint8_t*> (cursor);
            for (int n = 0; n < bytes[27]; ++n)
                heads.push_back ({ cursor->m_clock, bytes[28 + 16 * n + 7], static_cast<std::int8_t> (bytes[28 + 16 * n + 5]),
                                   bytes[28 + 16 * n] >> 2 });
        }
        return heads;
    }
}

// A part's pitch changed to the one it has changes nothing and notates
// nothing; another pitch is stored and the track notated again.
TEST_F (TrackDrumMapTest, TheSamePitchDoesNotRenotate)
{
    gRenotations = 0;
    gTrackStaffLinks.renotateTrack = [] (CTrack&) { ++gRenotations; };
    m_track->SetDrumPitch (0, 36);
    EXPECT_EQ (gRenotations, 0);
    EXPECT_EQ (m_track->GetDrumPartPitch (0), 36);
    m_track->SetDrumPitch (0, 35);
    EXPECT_EQ (gRenotations, 1);
    EXPECT_EQ (m_track->GetDrumPartPitch (0), 35);
    m_track->SetDrumPitch (48, 40);
    EXPECT_EQ (gRenotations, 1);
}

// Notated again, a chord keeps the head whose part is of its voice (moved to
// the part's position and head), and the head of another voice's part
// becomes a note of that voice.
TEST_F (TrackDrumMapTest, RenotationSplitsHeadsByTheirPartsVoices)
{
    m_track->m_drumMap[0] = TDrumPart { 36, 4, -3, 0, 9 };
    m_track->m_drumMap[2] = TDrumPart { 42, 12, 9, 1, 9 };
    Fill (TrkBar (0, 0), { TrkBarFixture::Note (0, 0, 3, 0, { { 0, 36 }, { 5, 42 } }) });
    m_track->RenotateTrack();

    EXPECT_EQ (DrumHeads (TrkBar (0, 0), NOTE_OBJ, 0), (std::vector<std::array<int, 4>> { { 0, 36, -3, 4 } }));
    EXPECT_EQ (DrumHeads (TrkBar (0, 0), NOTE_OBJ, 1), (std::vector<std::array<int, 4>> { { 0, 42, 9, 12 } }));
    EXPECT_TRUE (DrumHeads (TrkBar (0, 0), RAWNOTE_OBJ, 1).empty());
}

// A new head code and staff position reach every head of the part's pitch.
TEST_F (TrackDrumMapTest, PartChangesRewriteTheHeads)
{
    Fill (TrkBar (0, 1), { TrkBarFixture::Note (0, 0, 3, 0, { { 1, 38 }, { -6, 36 } }) });
    m_track->SetDrumHead (1, 9);
    m_track->SetDrumStaffPos (1, 3);
    EXPECT_EQ (DrumHeads (TrkBar (0, 1), NOTE_OBJ, 0), (std::vector<std::array<int, 4>> { { 0, 38, 3, 9 }, { 0, 36, -6, 0 } }));
    EXPECT_EQ (m_track->GetDrumPartStaffPos (1), 3);
}

// Imported raw notes take their part's voice; a track of one pitch gets a
// one-line staff with the part on its line.
TEST_F (TrackDrumMapTest, AppliedMapSetsVoicesAndOneLineStaves)
{
    Fill (TrkBar (0, 0), { TrkBarFixture::Note (0, 0, 3, 0, { { 0, 42 } }, 0, true),
                           TrkBarFixture::Note (480, 256, 3, 0, { { 0, 42 } }, 0, true) });
    m_track->ApplyDrumMap();
    EXPECT_EQ (DrumHeads (TrkBar (0, 0), RAWNOTE_OBJ, 1).size(), 2u);
    EXPECT_EQ (m_track->m_lineMap, 0x100);
    EXPECT_EQ (m_track->GetDrumPartStaffPos (2), 0);
}

// A recorded drum note stands where the drum map writes its pitch, with the
// part's head and no accidental.
TEST_F (TrackDrumMapTest, RecordedDrumNotesFollowTheMap)
{
    TMidiPendingNote played;
    played.clock = 480;
    played.pitch = 42;
    played.voice = 1;
    played.duration = 100;
    TrkBar (0, 0).LinkChain();
    ASSERT_TRUE (CTrkBarServices (TrkBar (0, 0)).AddRawNote (played, 0));
    EXPECT_EQ (DrumHeads (TrkBar (0, 0), RAWNOTE_OBJ, 1), (std::vector<std::array<int, 4>> { { 480, 42, 9, 12 } }));
    CBarItem* cursor = nullptr;
    ASSERT_TRUE (TrkBar (0, 0).GetNextRawNote (cursor, { 0, 1 }));
    EXPECT_EQ (static_cast<CRawNote&> (*cursor).GetPart (0)->GetAccidental(), 0);
}

// Without a device list a key is entered where the map draws it: the part
// for the voice, else the key's first part of voices 0-7 (never the clef's
// position while a part exists), with the voice of the key's first part.
TEST_F (TrackDrumMapTest, DrumNoteInfoFromTheMap)
{
    CTrack& t = *m_track;
    t.m_drumMap[3] = TDrumPart { 42, 14, 11, 0, 9 };    // a second part of 42, for voice 0
    t.m_clef = 1;
    struct Case { int key, voice, staffPos, head, partVoice; };
    const Case cases[] = {
        { 36, 1, -6, 5, 1 },
        { 36, 0, -6, 5, 1 },                              // no voice-0 part: the voice-1 one
        { 42, 0, 11, 14, 1 },                             // the voice's part; the first part's voice
        { 42, 4, 11, 14, 1 },                             // no voice-4 part: voice 0 is looked at first
        { 50, 0, PitchToScalePos (50, 1, 0), 0, 0 },      // no part: the clef's position
    };
    for (const Case& c : cases)
    {
        TDrumNoteInfo info;
        info.name = "stale";
        t.GetDrumNoteInfo (c.key, c.voice, info);
        SCOPED_TRACE (testing::Message() << "key " << c.key << " voice " << c.voice);
        EXPECT_EQ (info.name, "");
        EXPECT_EQ (info.key, c.key);
        EXPECT_EQ (info.staffPos, c.staffPos);
        EXPECT_EQ (info.head, c.head);
        EXPECT_EQ (info.voice, c.partVoice);
    }

    TDrumNoteInfo info;
    info.key = 7;
    t.m_trackType = 0;
    t.GetDrumNoteInfo (36, 1, info);
    EXPECT_EQ (info.key, 0);                              // other tracks: cleared
    EXPECT_EQ (info.staffPos, 0);
}

// A device list named like the voice decides alone: its entry for the key,
// or a cleared record when the list lacks the key.
TEST_F (TrackDrumMapTest, DrumNoteInfoFromTheDeviceList)
{
    CTrack& t = *m_track;
    t.m_voices[1].deviceId = 4;
    CTrackNames::SetVoiceName (t, 1, "Brush Kit");
    gDeviceNameQueries.getNoteInfo = [] (int device, int, const juce::String& list, const TSoundId&, int key, TDrumNoteInfo& out) {
        if (device != 4 || list != "Brush Kit")
            return false;
        if (key == 38)
        {
            out.name = "Brush Snare";
            out.key = 38;
            out.head = 3;
            out.staffPos = 2;
            out.voice = 1;
        }
        return true;
    };

    TDrumNoteInfo info;
    t.GetDrumNoteInfo (38, 1, info);
    EXPECT_EQ (info.name, "Brush Snare");
    EXPECT_EQ (info.staffPos, 2);
    EXPECT_EQ (info.head, 3);
    EXPECT_EQ (info.voice, 1);

    t.GetDrumNoteInfo (36, 1, info);                      // in the map, not in the list
    EXPECT_EQ (info.key, 0);
    EXPECT_EQ (info.staffPos, 0);
    EXPECT_EQ (info.voice, 0);

    t.GetDrumNoteInfo (36, 0, info);                      // voice 0 has no such list
    EXPECT_EQ (info.staffPos, -6);
    EXPECT_EQ (info.head, 5);
}
