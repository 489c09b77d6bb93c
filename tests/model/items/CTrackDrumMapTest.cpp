// The drum map's look-ups and the mapping between pitches and staff
// positions on drum, tablature and normal staves.

#include "TrkBarFixture.h"

#include "model/items/CTrack.h"
#include "model/items/CurrentChain.h"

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
