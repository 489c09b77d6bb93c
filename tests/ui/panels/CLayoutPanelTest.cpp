// The layout panel in the main view: its tabs, the refresh of its pages
// whichever tab is current, the time-code display that follows the "Score"
// tab's "Time Code" page, the score page's tab set on a part, the closing
// swipe, and the size slider's tick numbers.

#include "app/CMainView.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/CScoreParts.h"
#include "model/score/TPart.h"
#include "model/score/TScoreContext.h"
#include "prefs/TEngraverSettings.h"
#include "support/LoopUntil.h"
#include "support/MainViewFixture.h"
#include "support/MouseEvents.h"
#include "support/TestEnvironment.h"
#include "ui/panels/CDrawBK.h"
#include "ui/panels/CEngraverPanel.h"
#include "ui/panels/CLayoutPanel.h"
#include "ui/panels/CPartsPanel.h"
#include "ui/panels/CScorePanel.h"
#include "ui/panels/CSizeSlider.h"
#include "ui/panels/FillPaperBackground.h"

#include <gtest/gtest.h>

namespace
{
    class CLayoutPanelTest : public MainViewFixture
    {
    protected:
        void SetUp() override
        {
            MainViewFixture::SetUp();
            m_view->setVisible (true);
            ASSERT_TRUE (SlidePanel (CMainView::LAYOUT_PANEL, true));
            ASSERT_NE (gLayoutPanel, nullptr);
            ASSERT_TRUE (gLayoutPanel->isVisible());
        }

        CLayoutPanel& Panel() { return *gLayoutPanel; }
        CScorePanel& ScorePage() { return Panel().m_scorePanel; }

        // The time-code display flag of the shown score.
        static bool TimeCodeShown() { return gScore->GetContext().m_flags[TScoreContext::FLAG_TIME_CODE] != 0; }

        // The score page's tab of that name made the shown one.
        void ShowScoreTab (const juce::String& name)
        {
            const int index = ScorePage().m_tabs.getTabNames().indexOf (name);
            ASSERT_GE (index, 0) << name;
            ScorePage().m_tabs.setCurrentTabIndex (index);
        }
    };
}

// The three tabs and their pages; nothing beyond.
TEST_F (CLayoutPanelTest, TabsAndPages)
{
    EXPECT_EQ (Panel().GetTabName (0) + "|" + Panel().GetTabName (1) + "|" + Panel().GetTabName (2),
               "Score|Active Parts|Engraver");
    EXPECT_EQ (Panel().GetSubPanel (0), &Panel().m_scorePanel);
    EXPECT_EQ (Panel().GetSubPanel (2), &Panel().m_engraverPanel);
    EXPECT_EQ (Panel().GetSubPanel (3), nullptr);
    EXPECT_EQ (Panel().GetSubPanel (-1), nullptr);
    EXPECT_EQ (gEngraverPanel, &Panel().m_engraverPanel);

    Panel().resized();
    EXPECT_EQ (Panel().m_scorePanel.getY(), 19);
    EXPECT_EQ (Panel().m_scorePanel.getHeight(), Panel().getHeight() - 4);
    EXPECT_EQ (ScorePage().m_tabs.getTabNames().joinIntoString ("|"), "Style|Font Map|Time Code|Background");
}

// Showing the panel refreshes the parts, score and engraver pages, in this
// order, whichever tab is current. Each page's refresh writes one of its
// controls' values (the page scale, "Double bar at end", "Spaces between
// staves"); the values' change messages arrive in the order they were
// written.
TEST_F (CLayoutPanelTest, ShowingRefreshesEveryPageInOrderWhicheverTabIsCurrent)
{
    struct TRefreshSeen : juce::Value::Listener
    {
        TRefreshSeen (const juce::Value& source, juce::String name, juce::StringArray& order)
            : m_value (source), m_name (std::move (name)), m_order (order)
        {
            m_value.addListener (this);
        }
        void valueChanged (juce::Value&) override { m_order.add (m_name); }

        juce::Value m_value;
        juce::String m_name;
        juce::StringArray& m_order;
    };

    for (const int tab : { CLayoutPanel::SCORE_TAB, CLayoutPanel::PARTS_TAB, CLayoutPanel::ENGRAVER_TAB })
    {
        Panel().SelectTab (tab, false);
        ASSERT_TRUE (SlidePanel (CMainView::LAYOUT_PANEL, false));

        juce::StringArray order;
        TRefreshSeen parts (Panel().m_partsPanel.m_page.size.getValueObject(), "parts", order);
        TRefreshSeen score (ScorePage().m_displayChecks[0].getToggleStateValue(), "score", order);
        TRefreshSeen engraver (Panel().m_engraverPanel.m_fields[CEngraverPanel::F_STAFF_SPACE].getTextValue(), "engraver", order);
        gScore->m_pageScale = static_cast<std::int16_t> (gScore->m_pageScale == 90 ? 91 : 90);
        gScore->m_settings.doubleBarAtEnd = ! ScorePage().m_displayChecks[0].getToggleState();
        gScore->m_engraver.staffSpace = static_cast<std::int16_t> (810 + tab);

        Panel().ShowPane (true);
        LoopUntil::Holds ([&order] { return order.size() >= 3; });
        EXPECT_EQ (order.joinIntoString ("|"), "parts|score|engraver") << "tab " << tab;
        EXPECT_EQ (Panel().m_engraverPanel.m_engraver.staffSpace, 810 + tab) << "tab " << tab;
        EXPECT_EQ (Panel().m_curTab, tab) << "the current tab survives hiding and showing";
    }
}

// The time code shows while the "Score" tab shows its "Time Code" page:
// another tab clears it, coming back sets it, and the same tab again
// stores it again without a slide.
TEST_F (CLayoutPanelTest, TimeCodeDisplayFollowsTheScoreTabsTimeCodePage)
{
    ShowScoreTab ("Style");
    EXPECT_FALSE (TimeCodeShown());
    ShowScoreTab ("Time Code");
    EXPECT_TRUE (TimeCodeShown());

    Panel().SelectTab (CLayoutPanel::ENGRAVER_TAB, true);
    EXPECT_FALSE (TimeCodeShown());
    ASSERT_TRUE (LoopUntil::Holds (&SlidesEnded));
    Panel().SelectTab (CLayoutPanel::SCORE_TAB, true);
    EXPECT_TRUE (TimeCodeShown());
    ASSERT_TRUE (LoopUntil::Holds (&SlidesEnded));

    Panel().resized();
    gScore->GetContext().m_flags[TScoreContext::FLAG_TIME_CODE] = 0;
    Panel().SelectTab (CLayoutPanel::SCORE_TAB, true);
    EXPECT_TRUE (TimeCodeShown()) << "the same tab again still stores the flag";
    EXPECT_EQ (Panel().m_scorePanel.getY(), 19) << "and does not slide";
    EXPECT_EQ (Panel().m_pCurPanel, &Panel().m_scorePanel);
}

// Sliding in looks at the score page's own "Time Code" page, not at the
// tab shown; sliding out clears the display.
TEST_F (CLayoutPanelTest, OpeningOnTheEngraverTabShowsTheTimeCodeOfTheScorePage)
{
    ShowScoreTab ("Time Code");
    Panel().SelectTab (CLayoutPanel::ENGRAVER_TAB, false);
    ASSERT_FALSE (TimeCodeShown());

    m_view->ShowPanel (CMainView::LAYOUT_PANEL, false);
    EXPECT_FALSE (TimeCodeShown());
    ASSERT_TRUE (LoopUntil::Holds (&SlidesEnded));
    m_view->ShowPanel (CMainView::LAYOUT_PANEL, true);
    EXPECT_TRUE (TimeCodeShown());
}

// On a part the "Font Map" tab goes and the tab index stays, so "Time
// Code" (2) becomes "Background"; the full score brings the four back.
TEST_F (CLayoutPanelTest, PartScoreDropsTheFontMapTabKeepingTheIndex)
{
    CScore& main = *gScore;
    main.m_pParts = std::make_unique<TPartList> (1);
    main.m_pParts->at (0).tracks[0].trackId = main.GetTrack (0)->m_uniqueId;
    ShowScoreTab ("Time Code");

    main.ShowPart (0, false);
    ASSERT_TRUE (gScore->IsPartScore());
    ScorePage().UpdateFromScore();
    EXPECT_EQ (ScorePage().m_tabs.getTabNames().joinIntoString ("|"), "Style|Time Code|Background");
    EXPECT_EQ (ScorePage().m_tabs.getCurrentTabName(), "Background");
    EXPECT_FALSE (ScorePage().IsTimeCodeShown());

    ShowScoreTab ("Time Code");
    main.ShowPart (-1, false);
    ASSERT_FALSE (gScore->IsPartScore());
    ScorePage().UpdateFromScore();
    EXPECT_EQ (ScorePage().m_tabs.getTabNames().size(), 4);
    EXPECT_EQ (ScorePage().m_tabs.getCurrentTabName(), "Font Map");
}

// The seventeen swatches; "Silk" clicked on a part score becomes the part's
// paper and the main score's paper for parts, marks the main score changed
// and gets the red frame.
TEST_F (CLayoutPanelTest, SilkSwatchOnAPartScore)
{
    ASSERT_EQ (ScorePage().m_swatches.size(), 17u);
    EXPECT_EQ (ScorePage().m_swatches[16].getBounds(), juce::Rectangle<int> (18, 334, 60, 72));
    EXPECT_EQ (ScorePage().m_swatches[5].getBounds(), juce::Rectangle<int> (82, 106, 60, 72));

    CScore& main = *gScore;
    main.m_pParts = std::make_unique<TPartList> (1);
    main.m_pParts->at (0).tracks[0].trackId = main.GetTrack (0)->m_uniqueId;
    main.ShowPart (0, false);
    ASSERT_TRUE (gScore->IsPartScore());
    main.m_bModified = false;

    CDrawBK& silk = ScorePage().m_swatches[15];
    ASSERT_STREQ (GetPaperTexture (silk.m_index).name, "Silk");
    silk.mouseDown (MouseEvents::At (silk, { 30, 30 }));
    EXPECT_EQ (gScore->m_background, 15);
    EXPECT_EQ (main.m_partBackground, 15);
    EXPECT_TRUE (main.m_bModified);

    const juce::Image picture = silk.createComponentSnapshot (silk.getLocalBounds());
    EXPECT_EQ (picture.getPixelAt (0, 0).getARGB(), 0xffff0000u);
    const juce::Image other = ScorePage().m_swatches[3].createComponentSnapshot (silk.getLocalBounds());
    EXPECT_EQ (other.getPixelAt (0, 0).getARGB(), 0xff555555u);
}

// The panel drawn in the main view: the "Engraver" tab with its fields,
// and the "Score" tab's "Background" page with the seventeen swatches, the
// score's own paper framed red (pictures kept beside the test program).
TEST_F (CLayoutPanelTest, EngraverTabAndBackgroundPageDraw)
{
    Panel().SelectTab (CLayoutPanel::ENGRAVER_TAB, false);
    Panel().m_engraverPanel.UpdateFromScore();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    const juce::Image engraver = Panel().createComponentSnapshot (Panel().getLocalBounds());
    TestEnvironment::WritePictureBesideProgram (engraver, "layout-panel-engraver.png");
    const auto field = Panel().m_engraverPanel.m_fields[CEngraverPanel::F_STAFF_SPACE].getScreenBounds() - Panel().getScreenPosition();
    EXPECT_TRUE (Panel().getLocalBounds().contains (field));
    EXPECT_EQ (Panel().m_engraverPanel.m_fields[CEngraverPanel::F_STAFF_SPACE].getText(), "7.00");

    Panel().SelectTab (CLayoutPanel::SCORE_TAB, false);
    ShowScoreTab ("Background");
    gScore->m_background = 5;
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    const juce::Image background = Panel().createComponentSnapshot (Panel().getLocalBounds());
    TestEnvironment::WritePictureBesideProgram (background, "layout-panel-background.png");
    const CDrawBK& chosen = ScorePage().m_swatches[5];
    const auto at = chosen.getScreenBounds().getTopLeft() - Panel().getScreenPosition();
    EXPECT_EQ (background.getPixelAt (at.x, at.y).getARGB(), 0xffff0000u) << "the score's paper framed red";
}

// A rightward swipe more than twice as wide as high closes the panel
// through the main view's button.
TEST_F (CLayoutPanelTest, SwipeOverTheScorePageClosesThePanel)
{
    struct TCase { float h; float v; bool closes; };
    for (const TCase c : { TCase { 10, 4, true }, TCase { 10, 6, false }, TCase { -10, -30, false }, TCase { 0, -1, false } })
        EXPECT_EQ (IsScorePanelCloseSwipe (c.h, c.v), c.closes) << c.h << ", " << c.v;

    ScorePage().GesturePan (MouseEvents::At (ScorePage(), { 100, 300 }), 10.0f, 6.0f);
    EXPECT_EQ (gSlidingPanel, nullptr) << "a closing swipe starts the slide at once";
    EXPECT_TRUE (Panel().isVisible());
    ScorePage().GesturePan (MouseEvents::At (ScorePage(), { 100, 300 }), 10.0f, 4.0f);
    LoopUntil::Holds ([this] { return SlidesEnded() && ! Panel().isVisible(); });
    EXPECT_FALSE (Panel().isVisible());
}

// Tick numbers every 25 from the minimum up to the maximum; the text box
// names the size.
TEST (SizeSliderTest, TickNumbersAndText)
{
    struct TCase { double minimum; double maximum; double interval; std::vector<int> ticks; };
    const TCase cases[] = {
        { 25, 150, 1, { 25, 50, 75, 100, 125, 150 } },
        { 25, 149, 1, { 25, 50, 75, 100, 125 } },
        { 10, 100, 2, { 10, 60 } },
        { 10, 20, 0, { 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 } },   // no interval: every whole number, no endless loop
    };
    for (const TCase& c : cases)
    {
        CSizeSlider slider;
        slider.setRange (c.minimum, c.maximum, c.interval);
        EXPECT_EQ (slider.TickValues(), c.ticks) << c.minimum << "-" << c.maximum;
    }

    CSizeSlider slider;
    slider.setRange (25, 150, 1);
    slider.setValue (100.0);
    EXPECT_EQ (slider.getTextFromValue (3), "Score Size = 100%");
}
