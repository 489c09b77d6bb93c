// The layout settings block and the linear view's width: the block gives
// back what it took, and the width follows the first system's spacing
// percent, 0 counting as 100 rather than dividing by zero.

#include "app/ProgramGlobals.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <cstring>

TEST (LayoutSettingsTest, BlockGivesBackWhatItTook)
{
    ResetProgramGlobals();
    CScore score;
    score.m_layout.showMRBelow = true;
    score.m_layout.maxMulti = 12;
    score.m_layout.barCount = 6;
    score.m_layout.maxSystemsPerPage = 7;
    CScore::TLayoutBlock block {};
    score.GetLayoutSettings (block);
    EXPECT_EQ (block.maxMulti, 12);
    EXPECT_EQ (block.barCount, 6);

    CScore other;
    other.SetLayoutSettings (block);
    CScore::TLayoutBlock again {};
    other.GetLayoutSettings (again);
    EXPECT_EQ (std::memcmp (&block, &again, sizeof (block)), 0);
    EXPECT_TRUE (other.m_layout.showMRBelow);
    EXPECT_EQ (other.m_layout.maxSystemsPerPage, 7);
}

// Three measures of widths 400 + 100 (spacing) and a run of 12 measures,
// which counts as 10 x 300.
TEST (LayoutSettingsTest, LinearWidthFollowsTheSpacingPercent)
{
    struct TCase
    {
        int spacing;
        int expected;
    };
    // 4800 + the first measure's place (0) + 3 x 500 + 3000 at 100 %.
    const TCase cases[] = { { 100, 4800 + 1500 + 3000 }, { 0, 4800 + 1500 + 3000 }, { 50, 4800 + 3000 + 6000 } };
    for (const TCase& c : cases)
    {
        ResetProgramGlobals();
        CScore score;
        ScoreFixture::BuildLaidOut (score, 1, 4, 4, 1);
        CLine& line = *score.GetLine (0);
        line.m_maxSpacing = c.spacing;
        for (int b = 0; b < 4; ++b)
        {
            CBar& bar = *score.GetBar (b);
            bar.m_xPos = line.m_xPos;
            bar.m_bcWidth = 400;
            bar.m_notesOffset = 60;
            bar.m_rightGap = 40;
            bar.m_multiBarAmount = 0;
        }
        score.GetBar (3)->m_multiBarAmount = 12;
        EXPECT_EQ (score.LinearWidth(), c.expected) << c.spacing;
    }
    ResetProgramGlobals();
}
