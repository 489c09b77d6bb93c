// The inspector in the main view: its three tabs, the refresh of the track
// page whichever tab is current, the tab selection, the closing swipe, and
// the pages' place after a slide and after a resize.

#include "app/CMainView.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "support/LoopUntil.h"
#include "support/MainViewFixture.h"
#include "support/MouseEvents.h"
#include "support/TestEnvironment.h"
#include "ui/panels/CInfoPanel.h"

#include <gtest/gtest.h>

namespace
{
    class CInfoPanelTest : public MainViewFixture
    {
    protected:
        void SetUp() override
        {
            MainViewFixture::SetUp();
            m_view->setVisible (true);
            ASSERT_TRUE (SlidePanel (CMainView::INSPECTOR_PANEL, true));
            ASSERT_NE (gInfoPanel, nullptr);
        }

        CInfoPanel& Panel() { return *gInfoPanel; }
    };
}

// A mostly horizontal swipe to the right closes, nothing else does.
TEST (InfoPanelSwipeTest, OnlyARightwardSwipeCloses)
{
    struct TCase { float dx; float dy; bool closes; };
    for (const TCase c : { TCase { 3, 1, true }, TCase { 3, 2, false }, TCase { -3, -5, false }, TCase { 0, -1, false },
                           TCase { 5, -10, true } })
        EXPECT_EQ (IsInfoPanelCloseSwipe (c.dx, c.dy), c.closes) << c.dx << ", " << c.dy;
}

// The tabs and their pages; showing the panel while "Expressions" is current
// still shows the current track on the track page.
TEST_F (CInfoPanelTest, ShowingRefreshesTheTrackPageWhateverTabIsCurrent)
{
    EXPECT_EQ (Panel().GetTabName (0) + Panel().GetTabName (1) + Panel().GetTabName (2), "TrackArticulationsExpressions");
    EXPECT_EQ (Panel().GetSubPanel (3), nullptr);
    Panel().SelectTab (CInfoPanel::EXPRESSIONS_TAB, false);
    ASSERT_EQ (Panel().m_curTab, CInfoPanel::EXPRESSIONS_TAB);

    m_view->ShowPanel (CMainView::INSPECTOR_PANEL, false);
    CTrackNames::SetName (*gScore->GetTrack (0), "Viola da gamba");
    Panel().ShowPane (true);
    EXPECT_EQ (Panel().m_trackPage.m_nameEdit.getText(), "Viola da gamba");
    EXPECT_EQ (Panel().m_curTab, CInfoPanel::EXPRESSIONS_TAB) << "the current tab survives hiding and showing";
}

// A slide leaves the page at y 20, the next resize puts it at 19; the same
// tab again changes nothing, an unknown one neither.
TEST_F (CInfoPanelTest, PagePlacesAndTabSelection)
{
    Panel().resized();
    EXPECT_EQ (Panel().m_trackPage.getY(), 19);
    EXPECT_EQ (Panel().m_trackPage.getHeight(), Panel().getHeight());

    Panel().SelectTab (CInfoPanel::ARTICULATIONS_TAB, true);
    ASSERT_TRUE (LoopUntil::Holds (&SlidesEnded));
    EXPECT_EQ (Panel().m_pCurPanel, &Panel().m_articulationPage);
    EXPECT_EQ (Panel().m_articulationPage.getY(), 20);
    Panel().setSize (Panel().getWidth(), Panel().getHeight() + 1);
    EXPECT_EQ (Panel().m_articulationPage.getY(), 19);

    Panel().SelectTab (CInfoPanel::ARTICULATIONS_TAB, true);
    Panel().SelectTab (7, true);
    EXPECT_EQ (Panel().m_curTab, CInfoPanel::ARTICULATIONS_TAB);
    EXPECT_EQ (Panel().m_pCurPanel, &Panel().m_articulationPage);
}

// A press on a tab of the strip makes it the current tab and slides its
// page in (the container marks the tab before it asks the panel to select
// it, so the panel keeps its own record of the page shown).
TEST_F (CInfoPanelTest, PressOnTheStripSlidesToThatTab)
{
    const int third = Panel().getWidth() / CInfoPanel::NUM_INFO_TABS;
    struct TCase { int x; int tab; juce::Component* page; };
    const TCase cases[] = {
        { third + third / 2, CInfoPanel::ARTICULATIONS_TAB, &Panel().m_articulationPage },
        { Panel().getWidth() * 5 / 6, CInfoPanel::EXPRESSIONS_TAB, &Panel().m_expressionPage },
        { third / 2, CInfoPanel::TRACK_TAB, &Panel().m_trackPage },
    };
    for (const TCase& c : cases)
    {
        Panel().mouseDown (MouseEvents::At (Panel(), { c.x, 10 }, juce::ModifierKeys::leftButtonModifier));
        LoopUntil::Holds ([&] { return SlidesEnded() && c.page->getX() == 0; });
        EXPECT_EQ (Panel().m_curTab, c.tab);
        EXPECT_EQ (Panel().m_pCurPanel, c.page) << "tab " << c.tab;
        EXPECT_TRUE (c.page->isVisible()) << "tab " << c.tab;
        EXPECT_EQ (c.page->getX(), 0) << "tab " << c.tab;
    }
    EXPECT_NE (Panel().m_articulationPage.getX(), 0);
}

// The swipe closes the panel through the main view's button.
TEST_F (CInfoPanelTest, SwipeClosesThePanel)
{
    ASSERT_TRUE (Panel().isVisible());
    Panel().GesturePan (MouseEvents::At (Panel(), { 100, 300 }),
                        3.0f, 2.0f);
    EXPECT_EQ (gSlidingPanel, nullptr) << "a closing swipe starts the slide at once";
    EXPECT_TRUE (Panel().isVisible());
    Panel().GesturePan (MouseEvents::At (Panel(), { 100, 300 }),
                        3.0f, 1.0f);
    LoopUntil::Holds ([this] { return SlidesEnded() && ! Panel().isVisible(); });
    EXPECT_FALSE (Panel().isVisible());
}

// The inspector drawn in the main view: a percussive track with its Drum Map
// tab open shows the map's staff with its entries (dark heads on the light
// staff), and a piano track's Playback tab shows the voice table.
TEST_F (CInfoPanelTest, DrumMapAndVoiceTableDrawInTheInspector)
{
    CTrackInfoPanel& page = Panel().m_trackPage;
    page.SetStaffStyle (3);
    page.m_pTabs->setCurrentTabIndex (CTrackInfoPanel::FOURTH_TAB);
    ASSERT_EQ (page.m_pTabs->getCurrentTabName(), "Drum Map");
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    const juce::Image drums = Panel().createComponentSnapshot (Panel().getLocalBounds());
    TestEnvironment::WritePictureBesideProgram (drums, "inspector-drum-map.png");
    const auto staff = page.m_drumView.getScreenBounds() - Panel().getScreenPosition();
    int dark = 0;
    for (int x = staff.getX() + 2; x < staff.getRight() - 2; ++x)
        for (int y = staff.getY() + 2; y < staff.getBottom() - 14; ++y)
            if (drums.getPixelAt (x, y).getPerceivedBrightness() < 0.3f)
                ++dark;
    EXPECT_GT (dark, 200) << "the staff lines and the entries' heads";

    page.SetStaffStyle (1);
    gScore->GetTrack (0)->m_numVoices = 3;
    page.UpdateFromTrack();
    page.m_pTabs->setCurrentTabIndex (CTrackInfoPanel::PLAYBACK_TAB);
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_EQ (page.m_pTabs->getNumTabs(), 3);
    EXPECT_TRUE (page.m_voicePort.isVisible());
    EXPECT_EQ (page.m_pTabs->getCurrentContentComponent(), &page.m_playbackBox);
    EXPECT_EQ (page.m_voicePanel.getHeight(), 20 + 3 * 16);
    TestEnvironment::WritePictureBesideProgram (Panel().createComponentSnapshot (Panel().getLocalBounds()),
                                                "inspector-piano-playback.png");
}
