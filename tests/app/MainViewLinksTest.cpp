// The main view's answers to the commands' screen questions: where a
// track's staff lies on the screen, for the Delete Track question's arrow.

#include "app/CMainView.h"
#include "app/CScoreView.h"
#include "app/CPagePane.h"
#include "app/PageEditing.h"
#include "ui/panels/CInfoPanel.h"
#include "commands/CommandLinks.h"
#include "commands/OpenScores.h"
#include "commands/ScoreMenuDispatch.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreParts.h"
#include "model/score/CScoreHitTest.h"
#include "model/score/CScoreTask.h"
#include "model/score/PartLinks.h"
#include "support/MainViewFixture.h"

#include <gtest/gtest.h>

namespace
{
    // A task on the main score that only saves its first track-bar.
    class CSaveFirstTrkBarTask : public CScoreTask
    {
    public:
        void DoIt() override { SaveTrkBar (0, 0); }
    };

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

// A part of the score is shown in the view at its own zoom; a main-score
// task undone while the part is shown builds the part again from the
// score as it now is and shows that.
TEST_F (MainViewLinksTest, AShownPartFollowsTheMainScore)
{
    CScore& main = *gScore;
    ASSERT_GE (main.GetNumTracks(), 1);
    main.m_pParts = std::make_unique<TPartList> (1);
    TPart& record = main.m_pParts->at (0);
    record.tracks[0].trackId = main.GetTrack (0)->m_uniqueId;
    record.viewPct = 150;

    main.ShowPart (0, false);
    CScore* part = gScore;
    ASSERT_NE (part, &main);
    ASSERT_TRUE (part->IsPartScore());
    EXPECT_EQ (gMainScore, &main);
    EXPECT_EQ (m_view->GetShownScore(), part);
    EXPECT_EQ (part->GetZoom(), 150);

    auto* task = new CSaveFirstTrkBarTask;
    ASSERT_TRUE (task->BeginTask (&main, "Save"));
    main.DoTask (task);
    // Marks the part shown now: a part built again starts at -1.
    gScore->m_curPart = 7;
    ASSERT_TRUE (main.Undo());
    ASSERT_NE (gScore, &main);
    EXPECT_TRUE (gScore->IsPartScore());
    EXPECT_EQ (gScore->m_curPart, -1);
    EXPECT_EQ (main.m_curPart, 0);
    EXPECT_EQ (m_view->GetShownScore(), gScore);

    // Back to the full score.
    main.ShowPart (-1, false);
    EXPECT_EQ (gScore, &main);
    EXPECT_EQ (m_view->GetShownScore(), &main);
}

// A hit test's tip goes to the page pane the hit record names; an address
// that is no pane of the view is left alone. The view gone, the score's
// views are no longer reached.
TEST_F (MainViewLinksTest, TipsAndRepaintsReachOnlyTheLivePanes)
{
    ASSERT_GT (gScoreView->GetNumPanes(), 0);
    CPagePane* pane = gScoreView->GetPagePane (0);
    ASSERT_NE (pane, nullptr);
    gScoreViewLinks.setTooltip (pane, "Lyrics 1");
    EXPECT_EQ (pane->getTooltip(), "Lyrics 1");
    int other = 0;
    gScoreViewLinks.setTooltip (&other, "Nowhere");
    EXPECT_EQ (pane->getTooltip(), "Lyrics 1");

    gTaskLinks.repaintViews();
    ResetOpenScores();
    m_view = nullptr;
    EXPECT_EQ (gTaskLinks.repaintViews, nullptr);
    EXPECT_FALSE (gScoreViewLinks.setTooltip);
    EXPECT_FALSE (gPartLinks.setViewZoom);
}

// A double click on a track's name moves the cursor to the track and
// slides the inspector in.
TEST_F (MainViewLinksTest, DoubleClickOnATrackNameOpensTheInspector)
{
    ASSERT_NE (gInfoPanel, nullptr);
    ASSERT_FALSE (gInfoPanel->isVisible());
    CPagePane* pane = gScoreView->GetPagePane (0);
    ASSERT_NE (pane, nullptr);
    pane->m_hitKind = CScoreHitTest::HIT_TRACK_NAME;
    gScore->m_context.m_track = 0;
    EXPECT_TRUE (PageEditing::DoubleClickEdit (*pane, { 10, 10 }, nullptr));
    EXPECT_TRUE (gInfoPanel->isVisible());
}
