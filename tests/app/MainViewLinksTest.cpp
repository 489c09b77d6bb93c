// The main view's answers to the commands' screen questions: where a
// track's staff lies on the screen, for the Delete Track question's arrow.

#include "app/CMainView.h"
#include "app/CScoreView.h"
#include "app/CPagePane.h"
#include "commands/CommandLinks.h"
#include "commands/CurrentScore.h"
#include "commands/ScoreViewHelpers.h"
#include "commands/OpenScores.h"
#include "commands/ScoreMenuDispatch.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/MainViewFixture.h"

#include <gtest/gtest.h>

namespace
{
    class MainViewLinksTest : public MainViewFixture
    {
    protected:
        // The view as a window at the top left of the screen.
        void ShowView (juce::Point<int> at)
        {
            m_view->setTopLeftPosition (at);
            m_view->addToDesktop (0);
            m_view->setVisible (true);
            m_view->resized();
        }
    };
}

// A shown track's centre lies inside its staff's screen area on the page
// pane, a lower track's below it; the view off the screen or not shown
// gives none, and Delete Track points its question at the centre.
TEST_F (MainViewLinksTest, TrackCentreOnTheScreen)
{
    CScore& score = *gScore;
    ASSERT_GE (score.GetNumTracks(), 1);
    score.SetCurPosition (0, 0, 0, -1);

    EXPECT_FALSE (gCommandLinks.trackScreenCentre (0).has_value()) << "view not on the screen";

    ShowView ({ 0, 0 });
    const auto centre = gCommandLinks.trackScreenCentre (0);
    ASSERT_TRUE (centre.has_value());
    CPagePane* pane = gScoreView->GetPagePane (score.GetContext().m_page);
    ASSERT_NE (pane, nullptr);
    juce::Rectangle<int> staff;
    score.GetTrkBar (0, 0)->GetStaffRect (staff, -1);
    EXPECT_TRUE (pane->localAreaToGlobal (staff).contains (*centre));
    EXPECT_TRUE (pane->getScreenBounds().contains (*centre));

    if (score.GetNumTracks() > 1)
    {
        const auto lower = gCommandLinks.trackScreenCentre (1);
        ASSERT_TRUE (lower.has_value());
        EXPECT_GT (lower->y, centre->y);
    }
    EXPECT_FALSE (gCommandLinks.trackScreenCentre (score.GetNumTracks()).has_value());

    std::optional<juce::Point<int>> asked;
    gCommandLinks.askYesNoWithArrow = [&] (const juce::String&, const juce::String&, std::optional<juce::Point<int>> at) {
        asked = at;
        return 0;
    };
    DoTracksCommand (gOpenScores, 0x2301, -1);
    EXPECT_EQ (asked, centre);

    m_view->setTopLeftPosition (-20000, -20000);
    EXPECT_FALSE (gCommandLinks.trackScreenCentre (0).has_value()) << "staff off the display";
    m_view->removeFromDesktop();
}

// The commands stop and start the main view's timer through the view's
// own link; the repaint of the page under the mouse reaches a shown view
// safely wherever the mouse is.
TEST_F (MainViewLinksTest, TimerAndPaneUnderTheMouse)
{
    SetMainViewTimer (false);
    EXPECT_FALSE (m_view->isTimerRunning());
    SetMainViewTimer (true);
    EXPECT_TRUE (m_view->isTimerRunning());
    EXPECT_EQ (m_view->getTimerInterval(), 100);

    ShowView ({ 0, 0 });
    ASSERT_NE (gCurrentScoreViews.repaintPaneUnderMouse, nullptr);
    RepaintPaneUnderMouse();
    m_view->removeFromDesktop();
}
