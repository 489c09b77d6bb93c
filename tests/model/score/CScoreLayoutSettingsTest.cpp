// The layout settings block and the linear view's width: the block gives
// back what it took, and the width follows the first system's spacing
// percent, 0 counting as 100 rather than dividing by zero.

#include "app/ProgramGlobals.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/items/CPageItemArray.h"
#include "music/TMeter.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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

// Switching the linear view on twice answers true the second time and
// changes nothing; switching back gives the page view its pages again with
// the page items on the pages they were on.
TEST (LayoutSettingsTest, LinearViewSwitch)
{
    ResetProgramGlobals();
    CScore score;
    ScoreFixture::BuildLaidOut (score, 2, 12, 2, 2);
    // Paginated as the page view lays the score out.
    score.UpdateLayout();
    score.Paginate (false, false, nullptr);
    const int pages = score.GetNumPages();
    ASSERT_GE (pages, 2);
    const auto text = RawItems::Record (TItemType::PAGETEXT_OBJ, GetItemTypeInfo (TItemType::PAGETEXT_OBJ).length, 0, 0);
    for (int page : { 0, pages - 1 })
    {
        CBarItem* item = score.m_pPageItems->InsertItemAt (score.m_pPageItems->GetCount(), RawItems::Item (text));
        ASSERT_NE (item, nullptr);
        CScore::SetPageItemPage (*item, page);
    }

    EXPECT_FALSE (score.SetLinearView (true, false));
    EXPECT_TRUE (score.IsLinearView());
    EXPECT_EQ (score.GetNumPages(), 1);
    EXPECT_EQ (score.GetNumLines(), 1);
    EXPECT_EQ (score.m_line.m_numBars, 12);
    const int width = score.GetLinearWidth();
    EXPECT_GT (width, 4800);
    EXPECT_TRUE (score.SetLinearView (true, false));
    EXPECT_EQ (score.GetLinearWidth(), width);
    EXPECT_EQ (score.m_line.m_numBars, 12);

    EXPECT_TRUE (score.SetLinearView (false, false));
    EXPECT_FALSE (score.IsLinearView());
    EXPECT_EQ (score.GetNumPages(), pages);
    EXPECT_EQ (CScore::GetPageItemPage (*score.GetPageItem (0)), 0);
    EXPECT_EQ (CScore::GetPageItemPage (*score.GetPageItem (1)), pages - 1);
    ResetProgramGlobals();
}

// The linear view's one system opens with the left edge's clef, key and
// meter, so its first measure does not draw the meter a second time; a
// measure whose meter changes still shows it, in both views, and the
// measure that opens a page-view system leaves it to the staves there.
TEST (LayoutSettingsTest, FirstMeasureLeavesItsMeterToTheOpening)
{
    ResetProgramGlobals();
    CScore score;
    ScoreFixture::BuildLaidOut (score, 1, 8, 4, 2);
    score.SetAllMeters (TMeter::KIND_4_4, false);
    for (int b = 5; b < 8; ++b)
    {
        score.GetBar (b)->m_meter.Init (TMeter::KIND_3_4, false);
        score.GetBar (b)->Recalc();
    }
    const auto shown = [&score] {
        std::vector<int> bars;
        for (int b = 0; b < score.GetNumBars(); ++b)
            if (score.GetBar (b)->IsShowMeter())
                bars.push_back (b);
        return bars;
    };

    score.RecalcBars();
    EXPECT_EQ (shown(), std::vector<int> { 5 });
    score.SetLinearView (true, false);
    score.RecalcBars();
    EXPECT_EQ (shown(), std::vector<int> { 5 });
    score.GetBar (4)->m_meter.Init (TMeter::KIND_2_4, false);
    score.RecalcBars();
    EXPECT_EQ (shown(), (std::vector<int> { 4, 5 }));
    ResetProgramGlobals();
}
