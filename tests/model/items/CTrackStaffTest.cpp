// A track's staff settings reaching the staves of every system, the display
// switches of its clef, and the tablature strings, tunings and capo.

#include "TrkBarFixture.h"

#include "model/items/CTrack.h"
#include "model/items/HeadFields.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"
#include "support/TaskFixture.h"

namespace
{
    constexpr int TABLATURE = CTrack::TYPE_TABLATURE;
    // Staff flags: drawClefs, and the first byte of head part 0.
    constexpr std::uint8_t DRAW_CLEFS = 0x02;
    constexpr int PART0_FLAGS = RhythmField::FIRST_PART;
    constexpr int PART0_SPOS = RhythmField::FIRST_PART + 5;

    class TrackStaffTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            Build (2, 8, 2, 2);   // four systems
        }

        CTrack& Track (int i) { return *m_score.GetTrack (i); }

        // The staff of track i in every system.
        std::vector<CStaff*> Staves (int i)
        {
            std::vector<CStaff*> staves;
            for (int s = 0; s < m_score.GetNumLines(); ++s)
                staves.push_back (m_score.GetLine (s)->GetStaff (i));
            return staves;
        }

        // A tablature note with one head: pitch, staff position, head code.
        CBarItem* FrettedNote (int bar, int clock, int pitch, int sPos, int code)
        {
            CBarItem* note = Fill (TrkBar (0, bar), { TrkBarFixture::Note (clock, 0, 3, 0, { { sPos, pitch } }) })[0];
            note->SetRecordByte (PART0_FLAGS, code << 2);
            return note;
        }
    };
}

// Tablature on a track without tuning: five lines give five bass strings,
// then the six-line map reaches the track and every staff.
TEST_F (TrackStaffTest, SetTrackTypeToTablature)
{
    CTrack& track = Track (1);
    track.m_tunings[0] = 0;
    track.m_lineMap = 0x7C0;
    track.SetTrackType (TABLATURE, 0, 0, true);

    EXPECT_EQ (track.m_trackType, TABLATURE);
    const std::vector<int> tunings (track.m_tunings, track.m_tunings + 5);
    EXPECT_EQ (tunings, (std::vector<int> { 55, 50, 45, 40, 35 }));
    EXPECT_EQ (track.m_lineMap, 0x7E0);
    for (CStaff* staff : Staves (1))
    {
        EXPECT_EQ (staff->m_lineMap, 0x7E0);
        EXPECT_EQ (staff->m_staffType, TABLATURE);
    }
    for (CStaff* staff : Staves (0))
        EXPECT_EQ (staff->m_lineMap, 0x7C0);
}

// The six-line clef keeps drawClefs and sets six lines; other clefs go back
// to five; only the track changes.
TEST_F (TrackStaffTest, SetupStaffForClef)
{
    CTrack& track = Track (0);
    for (bool drawClefs : { true, false })
    {
        track.m_staffFlags = drawClefs ? DRAW_CLEFS : 0;
        track.m_clef = 0;
        track.SetupStaffForClef();
        track.m_clef = 13;
        track.SetupStaffForClef();
        EXPECT_EQ ((track.m_staffFlags & DRAW_CLEFS) != 0, drawClefs);
        EXPECT_EQ (track.m_lineMap, 0x7E0);
        EXPECT_EQ (Staves (0)[0]->m_lineMap, 0x7C0);
    }
    track.m_clef = 11;
    track.SetupStaffForClef();
    EXPECT_EQ (track.GetStemDir (0), 1);
    EXPECT_EQ (track.GetStemDir (1), 2);
    EXPECT_EQ (track.m_lineMap, 0x7E0);
}

// String counts give their line maps on tablature; the line positions and
// the string at a position follow from the map.
TEST_F (TrackStaffTest, StringsAndLinePositions)
{
    CTrack& track = Track (0);
    track.SetTrackType (TABLATURE, 11, 11, true);
    track.SetNumStrings (3);
    EXPECT_EQ (track.m_lineMap, 0x380);
    EXPECT_EQ (Staves (0)[3]->m_lineMap, 0x380);
    std::int8_t positions[CTrack::MAX_STRINGS] = {};
    ASSERT_EQ (track.GetLinePositions (positions), 3);
    EXPECT_EQ (std::vector<int> (positions, positions + 3), (std::vector<int> { 2, 0, -2 }));

    track.SetLineMap (0x7C0, false);
    EXPECT_EQ (track.GetStringStaffPos (-4), 4);
    EXPECT_EQ (track.GetStringStaffPos (1), 0);
    EXPECT_EQ (track.m_numStrings, 5);

    track.SetNumStrings (12);
    EXPECT_EQ (track.m_lineMap, 0x7C0);
    EXPECT_EQ (track.GetTuning (9), 0);
    track.SetTuning (9, 40);
    EXPECT_EQ (track.GetTuning (9), 0);
}

// A track shown transposed keeps the transposing clef on its staves.
TEST_F (TrackStaffTest, ClefsOfATransposedTrack)
{
    CTrack& track = Track (0);
    track.m_flags |= CTrack::TRANSPOSED;
    track.SetTransposeClef (2);
    track.SetClef (1, true);
    EXPECT_EQ (track.GetClef(), 1);
    for (CStaff* staff : Staves (0))
        EXPECT_EQ (staff->m_clefs[0], 2);

    track.m_flags &= ~CTrack::TRANSPOSED;
    track.SetClef (1, true);
    track.SetStaffSize (20, true);
    for (CStaff* staff : Staves (0))
    {
        EXPECT_EQ (staff->m_clefs[0], 1);
        EXPECT_EQ (staff->m_pointSize, 20);
        EXPECT_EQ (staff->m_spaceSize, 80);
        EXPECT_EQ (staff->m_fontSize, 15);
    }
}

// A capo change moves frets down, re-strings heads that would leave the
// neck, and changes nothing when one head finds no string.
TEST_F (TrackStaffTest, Capo)
{
    CTrack& track = Track (0);
    track.SetTrackType (TABLATURE, 11, 11, true);
    for (int k = 0; k < 6; ++k)
        track.SetTuning (k, std::vector<int> { 64, 59, 55, 50, 45, 40 }[static_cast<std::size_t> (k)]);
    track.SetNumStrings (6);

    CBarItem* kept = FrettedNote (0, 0, 72, 4, 40);
    CBarItem* moved = FrettedNote (1, 0, 60, 4, 33);
    ASSERT_TRUE (track.CanSetCapo (2));
    ASSERT_TRUE (track.SetCapo (2, true));
    EXPECT_EQ (kept->GetRecordByte (PART0_FLAGS) >> 2, 38);
    // 60 - 55 - 2 = 3 on the third string (position 0).
    EXPECT_EQ (moved->GetRecordByte (PART0_FLAGS) >> 2, 35);
    EXPECT_EQ (static_cast<std::int8_t> (moved->GetRecordByte (PART0_SPOS)), 0);
    EXPECT_EQ (track.m_capo, 2);

    // A pitch below every string under capo 4 finds none: nothing changes.
    CBarItem* low = FrettedNote (2, 0, 41, -6, 33);
    EXPECT_FALSE (track.CanSetCapo (4));
    EXPECT_FALSE (track.SetCapo (4, true));
    EXPECT_EQ (kept->GetRecordByte (PART0_FLAGS) >> 2, 38);
    EXPECT_EQ (low->GetRecordByte (PART0_FLAGS) >> 2, 33);
    EXPECT_EQ (track.m_capo, 2);

    track.ClearHeadCodes();
    EXPECT_EQ (kept->GetRecordByte (PART0_FLAGS) >> 2, 0);
}

namespace
{
    class TrackRewriteTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // Pitch and staff position of head 0 of the note at a clock.
        std::pair<int, int> Head (int track, int bar, int clock)
        {
            const CBarItem* note = TaskFixture::HeadAt (m_score, track, bar, clock);
            if (note == nullptr)
                return { -1, -1 };
            return { note->GetRecordByte (RhythmField::FIRST_PART + 7),
                     static_cast<std::int8_t> (note->GetRecordByte (RhythmField::FIRST_PART + 5)) };
        }

        CScore m_score;
    };
}

// A new pitch offset moves the notes of a pitched track by the difference
// and leaves a drum track alone; a new clef keeps the pitches and moves the
// heads to their places under it.
TEST_F (TrackRewriteTest, RewriteForStaffChange)
{
    TaskFixture::Build (m_score, 2, 2,
                        { { 0, 0, 0, 3, 72 }, { 0, 1, 0, 3, 71, false, true }, { 0, 1, 480, 3, 67 }, { 1, 0, 0, 3, 72 } });
    CTrack& pitched = *m_score.GetTrack (0);
    CTrack& drums = *m_score.GetTrack (1);
    drums.m_trackType = CTrack::TYPE_DRUM;

    pitched.RewriteForStaffChange (0, 0, 2, 0);
    drums.RewriteForStaffChange (0, 0, 2, 0);
    EXPECT_EQ (Head (0, 0, 0).first, 74);
    EXPECT_EQ (Head (0, 1, 480).first, 69);
    EXPECT_EQ (Head (1, 0, 0).first, 72);
    ASSERT_NE (TaskFixture::HeadAt (m_score, 0, 1, 0), nullptr);
    EXPECT_TRUE (TaskFixture::HeadAt (m_score, 0, 1, 0)->IsRest());

    const int treblePos = Head (0, 0, 0).second;
    pitched.SetClef (1, true);
    pitched.RewriteForStaffChange (1, 0, 0, 0);
    EXPECT_EQ (Head (0, 0, 0).first, 74);
    // D5 stands 12 steps higher on the bass staff than on the treble staff.
    EXPECT_EQ (Head (0, 0, 0).second, treblePos + 12);
}

// A string count above 8 leaves the line map, and the capo looks only at
// the eight tunings there are: a head no tuning can take finds no string in
// the bytes behind them.
TEST_F (TrackStaffTest, CapoReadsOnlyTheEightTunings)
{
    CTrack& track = Track (0);
    track.SetTrackType (TABLATURE, 11, 11, true);
    const int map = track.m_lineMap;
    for (int k = 0; k < 8; ++k)
        track.SetTuning (k, 100);
    track.SetNumStrings (200);
    EXPECT_LE (track.GetNumStrings(), 8);
    EXPECT_EQ (track.m_lineMap, map);
    // As a file may store it.
    track.m_numStrings = 200;

    CBarItem* head = FrettedNote (0, 0, 60, 4, 33);
    EXPECT_FALSE (track.CanSetCapo (2));
    EXPECT_FALSE (track.SetCapo (2, true));
    EXPECT_EQ (head->GetRecordByte (PART0_FLAGS) >> 2, 33);
    EXPECT_EQ (track.m_capo, 0);
}
