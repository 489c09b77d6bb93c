#include "app/ProgramGlobals.h"
#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "prefs/TEngraverSettings.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

using ScoreFixture::MakeLine;

namespace
{
    class LineStavesTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        CScore m_score;
    };


    // The bracket slot of a staff.
    const TBracket& Slot (const CLine& line, int staff, int slot)
    {
        return (*line.GetStaves())[staff].m_brackets[slot];
    }

    // The fields of a bracket, in record order.
    std::vector<int> Fields (const TBracket& b)
    {
        return { b.type, b.staffSpan, b.topVOffset, b.botVOffset, b.width, b.hOffset };
    }

    // Hides a staff of the system.
    void Hide (CLine& line, int staff)
    {
        (*line.GetStaves())[staff].m_flagsA &= static_cast<std::uint8_t> (~CStaff::FLAGA_VISIBLE);
    }
}

// A brace over staves 2-4 of six: the start staff holds it, the staves
// inside hold markers, the last staff nothing; kinds give their own widths.
TEST_F (LineStavesTest, BraceOverStavesTwoToFour)
{
    CLine line = MakeLine (nullptr, 6);
    line.SetBracket (1, 2, 4, false);

    EXPECT_EQ (Fields (Slot (line, 2, 0)), (std::vector<int> { 1, 2, 0, 0, 125, -130 }));
    EXPECT_EQ (Fields (Slot (line, 3, 0)), (std::vector<int> { 7, 0, 0, 0, 125, -130 }));
    EXPECT_EQ (Fields (Slot (line, 4, 0)), (std::vector<int> { 0, 0, 0, 0, 0, 0 }));
    EXPECT_TRUE (line.IsBracketed (3));
    EXPECT_TRUE (line.IsBracketed (4));
    EXPECT_FALSE (line.IsBracketed (5));
    int first = -1;
    EXPECT_TRUE (line.FindBracketStart (4, first));
    EXPECT_EQ (first, 2);

    // A thin bracket inside takes the next slot, offset from the brace's.
    line.SetBracket (4, 2, 3, false);
    EXPECT_EQ (Fields (Slot (line, 2, 1)), (std::vector<int> { 4, 1, 0, 0, 64, -130 - 16 }));
    EXPECT_EQ (line.FindFreeBracketSlot (3), 2);

    // A plain bracket over staves 0-1 in slot 0.
    line.SetBracket (2, 0, 1, false);
    EXPECT_EQ (Fields (Slot (line, 0, 0)), (std::vector<int> { 2, 1, 0, 0, 80, -80 }));
}

// Kind 127 joins barlines from start to end - 1 and cuts the join above.
TEST_F (LineStavesTest, JoinBarlines)
{
    CLine line = MakeLine (nullptr, 5);
    for (int i = 0; i < 5; ++i)
        (*line.GetStaves())[i].m_flagsA |= CStaff::FLAGA_CONNECTED;
    line.SetBracket (127, 2, 4, false);
    const bool expected[] = { true, false, true, true, true };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (((*line.GetStaves())[i].m_flagsA & CStaff::FLAGA_CONNECTED) != 0, expected[i]) << i;
}

// Removing the only staff a bracket covers drops the bracket; the later
// slots move down. Removing the first staff of a longer bracket hands it on.
TEST_F (LineStavesTest, RemoveStaffFromBrackets)
{
    CLine line = MakeLine (nullptr, 4);
    line.SetBracket (2, 1, 1, false);     // span 0 in slot 0 of staff 1
    line.SetBracket (1, 1, 3, false);     // brace in slot 1 of staff 1
    ASSERT_EQ (Slot (line, 1, 1).type, 1);
    line.RemoveStaffFromBrackets (1);
    EXPECT_EQ (Slot (line, 1, 0).type, 7);      // the brace's marker moved down
    EXPECT_EQ (Slot (line, 2, 0).type, 1);      // the brace starts on the next staff
    EXPECT_EQ (Slot (line, 2, 0).staffSpan, 1);
    EXPECT_EQ (Slot (line, 1, 3).type, 0);

    line.RemoveStaff (1);
    EXPECT_EQ (line.m_numStaves, 3);
    EXPECT_EQ (Slot (line, 1, 0).type, 1);
    EXPECT_EQ ((*line.GetStaves())[0].m_vOffset, 0);
}

// The shortened span keeps brackets inside the system after a removal.
TEST_F (LineStavesTest, RenumberKeepsBracketsInside)
{
    CLine line = MakeLine (nullptr, 4);
    line.SetBracket (1, 1, 3, false);
    line.RemoveStaff (3);
    EXPECT_EQ (Slot (line, 1, 0).staffSpan, 1);
    EXPECT_TRUE (line.GetStaves()->GetCount() == 3 && (*line.GetStaves())[2].IsLastElement());
}

// Adding a staff at 0 next to a staff of 20 points.
TEST_F (LineStavesTest, AddStaffAtTopTakesTheSizeOfTheNext)
{
    gEngraver.staffSpace = 700;
    CLine line = MakeLine (nullptr, 1);
    line.SetStaffPointSize (0, 20);
    line.AddStaff (0, 0, 0);
    const CStaff& added = (*line.GetStaves())[0];
    EXPECT_EQ (added.m_pointSize, 20);
    EXPECT_EQ (added.m_spaceSize, 80);
    EXPECT_EQ (added.m_fontSize, 15);
    EXPECT_EQ (added.m_vOffset, 0);
    EXPECT_EQ ((*line.GetStaves())[1].m_vOffset, 900);
}

// Shown staves: next, previous, count; hidden staves are stepped over.
TEST_F (LineStavesTest, ShownStaffSteps)
{
    CLine line = MakeLine (nullptr, 5);
    Hide (line, 1);
    Hide (line, 3);
    EXPECT_EQ (line.CountShownStaves(), 3);
    EXPECT_EQ (line.NextShownStaff (0), 2);
    EXPECT_EQ (line.NextShownStaff (4), -1);
    EXPECT_EQ (line.PrevShownStaff (4), 2);
    EXPECT_EQ (line.PrevShownStaff (0), -1);
    line.ShowAllStaves();
    EXPECT_EQ (line.CountShownStaves(), 5);
}

// Clefs and keys of a staff by selector; a grand staff's lower rows get the bass clef.
TEST_F (LineStavesTest, StaffClefsBySelector)
{
    CLine line = MakeLine (nullptr, 2);
    line.SetStaffType (1, 1);
    line.SetStaffClef (1, 2);
    (*line.GetStaves())[1].SetKey (9);
    int clef = -1;
    int key = -1;
    const struct { int which; int clef; } cases[] = { { 3, 2 }, { 5, 1 }, { 0, 2 }, { 1, 1 }, { 2, 1 } };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (line.GetStaffClef (1, c.which, clef, key));
        EXPECT_EQ (clef, c.clef) << c.which;
        EXPECT_EQ (key, 9);
    }
}

// Stacking: hidden staves take the running y, shown ones stack downwards;
// with every staff hidden the reference space comes from staff 0 and is
// never 0.
TEST_F (LineStavesTest, SpaceStavesStacksAndNeverLeavesAZeroReference)
{
    CLine line = MakeLine (nullptr, 3);
    line.m_baseY = 1000;
    line.SpaceStaves();
    const CStaff* s = &(*line.GetStaves())[0];
    EXPECT_EQ (s[0].m_staffY, 1000 + 200);
    EXPECT_LT (s[0].m_staffY, s[1].m_staffY);
    EXPECT_LT (s[1].m_staffY, s[2].m_staffY);
    EXPECT_EQ (line.m_maxSpacing, 96);

    for (int i = 0; i < 3; ++i)
        Hide (line, i);
    (*line.GetStaves())[0].m_spaceSize = 0;
    line.SpaceStaves();
    EXPECT_GT (line.m_maxSpacing, 0);

    // The six-line clef does not give the reference while another staff can.
    CLine six = MakeLine (nullptr, 2);
    six.SetStaffClef (0, 13);
    six.SetStaffPointSize (0, 30);
    six.SpaceStaves();
    EXPECT_EQ (six.m_maxSpacing, 96);
}

// Staff distances from the engraver: a first-on-page system keeps its
// vOffset, another is raised to systemSpace; a bracket start uses
// staffSpace, the staff after a group groupSpace.
TEST_F (LineStavesTest, SetStaffDistances)
{
    gEngraver.staffSpace = 700;
    gEngraver.groupSpace = 800;
    gEngraver.systemSpace = 1200;
    CLine line = MakeLine (nullptr, 4);
    line.SetBracket (2, 1, 2, false);
    line.m_vOffset = 100;
    line.m_firstOnPage = 1;
    line.SetStaffDistances (-1);
    EXPECT_EQ (line.m_vOffset, 100);
    const CStaff* s = &(*line.GetStaves())[0];
    EXPECT_EQ (s[0].m_vOffset, 0);
    EXPECT_EQ (s[1].m_vOffset, 800);
    EXPECT_EQ (s[2].m_vOffset, 700);
    EXPECT_EQ (s[3].m_vOffset, 800);

    line.m_firstOnPage = 0;
    line.SetStaffDistances (-1);
    EXPECT_EQ (line.m_vOffset, 1200);
}

// Empty staves: only MIDI data and key signatures count as empty; with no
// content at all staff 0 stays shown.
TEST_F (LineStavesTest, HideEmptyStaves)
{
    ScoreFixture::Build (m_score, 3, 2, 2, 1);
    CLine& line = *m_score.GetLine (0);
    RawItems::Fill (*m_score.GetTrkBar (0, 0)->GetItems(),
                    { RawItems::Record (KEYSIG_OBJ, 32, 0, 0), RawItems::Record (AFTERTOUCH_OBJ, 20, 0, 0) });
    line.HideEmptyStaves();
    EXPECT_EQ (line.CountShownStaves(), 1);
    EXPECT_TRUE ((*line.GetStaves())[0].IsVisible());

    RawItems::Fill (*m_score.GetTrkBar (2, 1)->GetItems(), { RawItems::Rest (0, 0, 3) });
    line.HideEmptyStaves();
    EXPECT_FALSE ((*line.GetStaves())[0].IsVisible());
    EXPECT_TRUE ((*line.GetStaves())[2].IsVisible());
}

// A staff placed inside a group joins it; one added at an edge is attached
// below (extend) or above it; a moved staff takes its brackets along.
TEST_F (LineStavesTest, StavesJoinBracketsWhereTheyArePlaced)
{
    CLine line = MakeLine (nullptr, 4);
    line.SetBracket (1, 1, 2, false);
    line.AddStaff (2, 0, 0);
    line.InsertStaffInBrackets (2, false);
    EXPECT_EQ (Fields (Slot (line, 1, 0)), (std::vector<int> { 1, 2, 0, 0, 125, -130 }));
    EXPECT_EQ (Slot (line, 2, 0).type, 7);

    line.AddStaff (4, 0, 0);
    line.AttachStaffToBrackets (4, true);
    EXPECT_EQ (Slot (line, 1, 0).staffSpan, 3);
    EXPECT_EQ (Slot (line, 4, 0).type, 7);

    line.AddStaff (0, 0, 0);
    line.AttachStaffToBrackets (1, false);
    EXPECT_EQ (Fields (Slot (line, 1, 0)), (std::vector<int> { 1, 4, 0, 0, 125, -130 }));
    EXPECT_EQ (Slot (line, 2, 0).type, 7);
}

// After a file is read, what it left at 0 gets its default: sizes of 24
// with a space to draw with, dynamics rows 400, the time-code row -500;
// values that were set stay.
TEST_F (LineStavesTest, FixStaffDefaults)
{
    CLine line = MakeLine (&m_score, 2);
    CStaff& bare = (*line.GetStaves())[0];
    CStaff& set = (*line.GetStaves())[1];
    bare.m_fontSize = 0;
    bare.m_pointSize = 0;
    bare.m_spaceSize = 0;
    for (auto& offset : bare.m_dynamicOffsets)
        offset = 0;
    bare.m_dynamicOffsets[2] = 123;
    bare.m_timeCodeVOffset = 0;
    set.SetPointSize (20);
    set.m_timeCodeVOffset = -700;
    line.FixStaffDefaults();

    EXPECT_EQ (bare.m_fontSize, 24);
    EXPECT_EQ (bare.m_pointSize, 24);
    EXPECT_EQ (bare.m_spaceSize, 96);
    EXPECT_EQ ((std::vector<int> { bare.m_dynamicOffsets[0], bare.m_dynamicOffsets[1], bare.m_dynamicOffsets[2],
                                   bare.m_dynamicOffsets[3] }),
               (std::vector<int> { 400, 400, 123, 400 }));
    EXPECT_EQ (bare.m_timeCodeVOffset, -500);
    EXPECT_EQ (set.m_pointSize, 20);
    EXPECT_EQ (set.m_fontSize, 15);
    EXPECT_EQ (set.m_timeCodeVOffset, -700);
}
