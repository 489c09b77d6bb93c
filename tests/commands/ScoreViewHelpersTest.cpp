// The small view helpers: the zoom scale, repaint rectangles queued on the
// selection, the context flags and the call-out anchors of a measure.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CurrentScore.h"
#include "commands/ScoreViewHelpers.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

namespace
{
    class ScoreViewHelpersTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            TaskFixture::Build (score, 1, 2, {});
        }
        void TearDown() override { ResetProgramGlobals(); }

        CScore score;
    };
}

// (zoom + 25) / 100 on the screen, 4 while printing.
TEST_F (ScoreViewHelpersTest, ScaleToZoom)
{
    score.SetZoomValue (100);
    EXPECT_EQ (ScaleToZoom (80), 100);
    score.SetZoomValue (55);
    EXPECT_EQ (ScaleToZoom (80), 64);
    gPrinting = true;
    EXPECT_EQ (ScaleToZoom (80), 320);
    gPrinting = false;
}

// A page rectangle reaches the selection's repaint list; a context flag is
// stored and the main view repainted.
TEST_F (ScoreViewHelpersTest, RepaintRectangleAndContextFlag)
{
    static int repaints = 0;
    repaints = 0;
    gCurrentScoreViews.repaintScoreView = [] { ++repaints; };

    AddPageRepaintRect (0, { 5, 6, 7, 8 });
    SetContextFlag (TScoreContext::FLAG_SHOW_HANDLES, 1);
    SetContextFlag (TScoreContext::NUM_FLAGS, 1);

    const CSelect& selection = CSelect::Of (score);
    ASSERT_EQ (selection.GetNumUpdateRects(), 1);
    EXPECT_EQ (selection.GetUpdateRect (0).x, 5);
    EXPECT_EQ (score.GetContext().m_flags[TScoreContext::FLAG_SHOW_HANDLES], 1);
    EXPECT_EQ (repaints, 1);
}

// The anchors lie in the measure: past both start widths no further left
// than past the second, and the right-edge anchor left of the next measure.
TEST_F (ScoreViewHelpersTest, MeasureAnchorsLieInTheMeasure)
{
    score.SetCurPosition (0, 0, 0, -1);
    score.GetBar (0)->m_keySigWidth = 40;
    score.GetBar (0)->m_notesOffset = 30;
    const auto both = GetMeasureAnchor (1);
    const auto second = GetMeasureAnchor (2);
    const auto right = GetMeasureAnchor (0);
    score.SetCurPosition (0, 0, 1, -1);
    const auto next = GetMeasureAnchor (2);

    EXPECT_EQ (both.x - second.x, score.ToView (40));
    EXPECT_GT (right.x, both.x);
    EXPECT_LT (right.x, next.x);
    EXPECT_EQ (both.y, right.y);
}
