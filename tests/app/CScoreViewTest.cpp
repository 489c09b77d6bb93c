// The score view: where its page panes lie (side by side, facing pairs,
// stacked, the linear strip), scrolling to measures and pages, and its
// panes following the score's pages.

#include "app/CMainView.h"
#include "app/ProgramGlobals.h"
#include "app/CLinearEdge.h"
#include "commands/OpenScores.h"
#include "model/score/CStaff.h"
#include "tasks/core/CSelect.h"
#include "model/score/CBar.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace
{
    class CScoreViewTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gPrefs.m_showBorder = false;
            m_view = std::make_unique<CMainView>();
            m_view->setSize (1200, 800);
        }

        void TearDown() override
        {
            m_view = nullptr;
            gScore = gMainScore = nullptr;
            ResetProgramGlobals();
        }

        // A laid-out score of one track with a page per two systems of two
        // measures, shown in the view.
        void Show (CScore& score, int bars)
        {
            ScoreFixture::BuildLaidOut (score, 1, bars, 2, 1);
            gScore = gMainScore = &score;
            score.m_zoom = 50;
            m_view->SetViewMode (CMainView::SCORE_VIEW_MODE);
            ASSERT_TRUE (View().UpdatePagePanes (&score));
            m_view->SetShownScore (&score);
            View().LayoutPages();
        }

        CScoreView& View() { return m_view->GetScoreView(); }

        // A score that outlives the view.
        CScore& MakeScore() { return m_scores.emplace_back(); }

        std::deque<CScore> m_scores;
        std::unique_ptr<CMainView> m_view;
    };
}

// Facing pages: 3 pages lie at 0, W + 10 and 2W + 11 (pages 2 and 3 touch),
// a fourth at 3W + 21; without the booklet every step is W + 10.
TEST_F (CScoreViewTest, BookletPagePositions)
{
    for (const int pages : { 3, 4 })
    {
        CScore& score = MakeScore();
        score.m_settings.showAsBooklet = true;
        Show (score, pages * 2);
        ASSERT_EQ (View().GetNumPanes(), pages);
        const int w = score.GetPageWidth();
        const int expected[] = { 0, w + 10, 2 * w + 11, 3 * w + 21 };

        for (int i = 0; i < pages; ++i)
        {
            EXPECT_EQ (View().GetPagePane (i)->getX(), expected[i]) << pages << " page " << i;
            EXPECT_EQ (View().GetPagePane (i)->getY(), 0);
            EXPECT_EQ (View().GetPagePane (i)->getWidth(), w + 2);
            EXPECT_EQ (View().GetPagePane (i)->getHeight(), score.GetPageHeight() + 2);
        }

        EXPECT_EQ (View().getWidth(), expected[pages - 1] + w + 10);
        score.m_settings.showAsBooklet = false;
        View().LayoutPages();
        EXPECT_EQ (View().GetPagePane (2)->getX(), 2 * (w + 10));
        View().ForgetScore();
    }
}

// Fit mode 1 stacks the pages even when the arrangement is horizontal.
TEST_F (CScoreViewTest, FitWidthStacksThePages)
{
    CScore& score = MakeScore();
    Show (score, 6);
    score.m_settings.viewType = 0;
    score.m_settings.viewFitType = 1;
    View().LayoutPages();
    const int h = score.GetPageHeight();

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (View().GetPagePane (i)->getX(), 0);
        EXPECT_EQ (View().GetPagePane (i)->getY(), i * (h + 10));
    }

    EXPECT_EQ (View().getHeight(), 3 * (h + 10));
}

// Measure 0 scrolls to x 0; measure m to its left edge less 10, less 279 in
// the linear view, whose view is the zoomed strip + 290 wide.
TEST_F (CScoreViewTest, ScrollToMeasureAndTheLinearWidth)
{
    CScore& score = MakeScore();
    Show (score, 8);
    score.m_settings.viewType = 1;
    score.m_zoom = 300;
    View().LayoutPages();
    auto& port = m_view->GetViewport();
    port.setSize (300, 200);
    ASSERT_GT (View().getWidth() - port.getViewWidth(), score.GetBar (1)->GetLeft());

    View().ScrollToMeasure (1);
    EXPECT_EQ (port.getViewPositionX(), std::max (0, score.GetBar (1)->GetLeft() - 10));
    View().ScrollToMeasure (0);
    EXPECT_EQ (port.getViewPositionX(), 0);

    score.m_bLinearView = true;
    score.m_linearWidth = 16000;
    score.m_linearZoom = 100;
    ASSERT_TRUE (View().UpdatePagePanes (&score));
    View().LayoutPages();
    EXPECT_EQ (View().GetNumPanes(), 1);
    EXPECT_EQ (View().getWidth(), 16000 * 125 / 1600 + 290);
    View().ScrollToMeasure (5);
    EXPECT_EQ (port.getViewPositionX(), score.GetBar (5)->GetLeft() - 279);
    View().ScrollToMeasure (0);
    EXPECT_EQ (port.getViewPositionX(), 0);
    score.m_bLinearView = false;
}

// Pages outside the panes give no pane; a page turned blank gets a pane of
// its kind at the same index; scrolling to a page top with no panes does
// nothing.
TEST_F (CScoreViewTest, PanesFollowThePages)
{
    CScore& score = MakeScore();
    Show (score, 6);
    EXPECT_EQ (View().GetPagePane (-1), nullptr);
    EXPECT_EQ (View().GetPagePane (3), nullptr);
    EXPECT_FALSE (View().GetPagePane (1)->IsBlankPage());

    score.GetPage (1)->m_isBlank = 1;
    ASSERT_TRUE (View().UpdatePagePanes (&score));
    EXPECT_TRUE (View().GetPagePane (1)->IsBlankPage());
    EXPECT_EQ (View().GetPagePane (1)->GetPageIndex(), 1);
    score.GetPage (1)->m_isBlank = 0;
    ASSERT_TRUE (View().UpdatePagePanes (&score));
    EXPECT_FALSE (View().GetPagePane (1)->IsBlankPage());

    View().ScrollToPageTop (2);
    EXPECT_EQ (m_view->GetViewport().getViewPosition(),
               juce::Point<int> (std::min (View().GetPagePane (2)->getX() - 10,
                                           View().getWidth() - m_view->GetViewport().getViewWidth()),
                                 0));
    View().DeletePagePanes();
    View().ScrollToPageTop (1);
    EXPECT_EQ (View().GetNumPanes(), 0);
}

// A position on a later page scrolls its staff into view.
TEST_F (CScoreViewTest, ScrollToPositionShowsTheStaff)
{
    CScore& score = MakeScore();
    Show (score, 8);
    score.m_zoom = 100;
    View().LayoutPages();
    auto& port = m_view->GetViewport();
    port.setSize (400, 300);
    port.setViewPosition (0, 0);
    View().ScrollToPosition (0, 6, 0, -1);
    const int page = score.GetPageOfLine (6);
    ASSERT_GT (page, 0);
    juce::Rectangle<int> staff;
    score.GetTrkBar (0, 6)->GetStaffRect (staff, 0);
    staff += View().GetPagePane (page)->getPosition();
    EXPECT_TRUE (port.getViewArea().intersects (staff));
    EXPECT_GT (port.getViewPositionX(), View().GetPagePane (page)->getX() - 400);
}

// A pinch takes the zoom to 25..800 and nothing outside.
TEST_F (CScoreViewTest, PinchLimits)
{
    CScore& score = MakeScore();
    Show (score, 4);
    const auto event = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f,
                                         0.0f, 0.0f, &View(), &View(), juce::Time(), {}, juce::Time(), 1, false);
    struct TCase
    {
        int from;
        float scale;
        int to;
    };
    const TCase cases[] = { { 100, 0.24f, 100 }, { 100, 0.25f, 25 }, { 400, 2.0f, 800 }, { 401, 2.0f, 401 } };

    for (const auto& c : cases)
    {
        score.m_zoom = static_cast<std::int16_t> (c.from);
        View().GestureMagnify (event, c.scale, true);
        EXPECT_EQ (score.m_zoom, c.to) << c.from << " x " << c.scale;
    }
}

// A double click on the linear edge beside a staff of the strip selects that
// staff's track; a single click selects nothing.
TEST_F (CScoreViewTest, LinearEdgeDoubleClickSelectsTheTrack)
{
    CScore& score = MakeScore();
    ScoreFixture::BuildLaidOut (score, 2, 4, 2, 1);
    gScore = gMainScore = &score;
    score.SyncEmbeddedPage();
    score.m_bLinearView = true;
    CLinearEdge edge;
    const int y = score.m_line.GetStaff (1)->GetTopLinePageY() + 2;
    auto click = [&] (int clicks) {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), juce::Point<float> (10.0f, (float) y),
                                 {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &edge, &edge, juce::Time(), {}, juce::Time(), clicks,
                                 false);
    };

    edge.mouseDown (click (1));
    EXPECT_EQ (CSelect::Of (score).m_firstTrack, CSelect::UNSET_FIRST);
    edge.mouseDown (click (2));
    EXPECT_EQ (CSelect::Of (score).m_firstTrack, 1);
    EXPECT_EQ (CSelect::Of (score).m_lastTrack, 1);
    score.m_bLinearView = false;
}
