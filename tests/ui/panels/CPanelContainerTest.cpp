// The side-panel frame: which tab a press on the strip selects, how a page
// slides in and out, which page is shown, and what the frame paints (the
// tab cells, the separators, the background of each theme).

#include "app/ProgramGlobals.h"
#include "prefs/TPrefs.h"
#include "render/BundledResources.h"
#include "support/LoopUntil.h"
#include "support/MouseEvents.h"
#include "ui/panels/CChildPanel.h"
#include "ui/panels/CPanelContainer.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
    // A page that notes what it is told about being shown.
    class CNotedPage : public CChildPanel
    {
    public:
        void PaneActivated (bool active) override { m_told.add (active ? "shown" : "hidden"); }

        juce::StringArray m_told;
    };

    // A three-tab panel whose SelectTab only notes the tab it was given.
    class CThreeTabPanel : public CPanelContainer
    {
    public:
        CThreeTabPanel()
        {
            m_numTabs = 3;
            for (auto& page : m_pages)
                addChildComponent (page);
            m_pages[0].setVisible (true);
            m_pCurPanel = &m_pages[0];
        }

        juce::String GetTabName (int tab) override { return m_names[static_cast<size_t> (tab)]; }
        void SelectTab (int tab, bool animate) override { m_selected.add (juce::String (tab) + (animate ? "+" : "")); }
        juce::Component* GetSubPanel (int tab) override
        {
            return tab >= 0 && tab < 3 ? &m_pages[static_cast<size_t> (tab)] : nullptr;
        }

        std::array<CNotedPage, 3> m_pages;
        std::array<juce::String, 3> m_names { "One", "Two", "Three" };
        juce::StringArray m_selected;
    };

    class CPanelContainerTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }

        void TearDown() override
        {
            juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
            ResetProgramGlobals();
        }

        // Where the animator is taking a page (its bounds when it is not moving).
        static juce::Rectangle<int> Destination (juce::Component& page)
        {
            return juce::Desktop::getInstance().getAnimator().getComponentDestination (&page);
        }

        // A press at x on the strip.
        static void PressAt (CPanelContainer& panel, int x) { panel.mouseDown (MouseEvents::At (panel, { x, 8 })); }
    };
}

// 301 pixels hold three tabs of 100: x 300 lies past the third and selects
// nothing, as does any press on a panel too narrow for a pixel a tab (its
// tabs have no width); a selected tab is highlighted before SelectTab runs.
TEST_F (CPanelContainerTest, PressSelectsTheTabUnderIt)
{
    struct TCase
    {
        int width, x;
        const char* selected;   // what SelectTab was given; empty: not called
    };

    const TCase cases[] = { { 301, 0, "0+" },  { 301, 99, "0+" }, { 301, 100, "1+" }, { 301, 299, "2+" },
                            { 301, 300, "" },  { 301, 350, "" },  { 2, 0, "" },       { 2, 1, "" },
                            { 3, 2, "2+" } };

    for (const auto& c : cases)
    {
        CThreeTabPanel panel;
        panel.setSize (c.width, 200);
        PressAt (panel, c.x);
        EXPECT_EQ (panel.m_selected.joinIntoString (","), c.selected) << c.width << " wide at " << c.x;
        EXPECT_EQ (panel.m_curTab, juce::String (c.selected).isEmpty() ? 0 : juce::String (c.selected).getIntValue())
            << c.width << " wide at " << c.x;
    }
}

// From tab 0 to tab 2 the new page starts a width to the right and moves to
// the panel's left edge while the old one leaves to the left; back to tab 0
// everything runs the other way. Both move at y 20; the old page hears it is
// hidden before the new one hears it is shown.
TEST_F (CPanelContainerTest, SlideBringsAHigherTabInFromTheRight)
{
    CThreeTabPanel panel;
    panel.setSize (240, 400);
    const juce::Rectangle<int> home (0, 20, 240, 400), right (240, 20, 240, 400), left (-240, 20, 240, 400);

    panel.SlideToPanel (true, &panel.m_pages[2]);
    EXPECT_EQ (panel.m_pages[2].getBounds(), right);
    EXPECT_EQ (Destination (panel.m_pages[2]), home);
    EXPECT_EQ (panel.m_pages[0].getBounds(), home);
    EXPECT_EQ (Destination (panel.m_pages[0]), left);
    EXPECT_EQ (panel.m_pCurPanel, &panel.m_pages[2]);
    EXPECT_EQ (panel.m_pages[0].m_told.joinIntoString (","), "hidden");
    EXPECT_EQ (panel.m_pages[2].m_told.joinIntoString (","), "shown");

    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
    EXPECT_EQ (panel.m_pages[2].getBounds(), home);

    panel.SlideToPanel (false, &panel.m_pages[0]);
    EXPECT_EQ (panel.m_pages[0].getBounds(), left);
    EXPECT_EQ (Destination (panel.m_pages[0]), home);
    EXPECT_EQ (panel.m_pages[2].getBounds(), home);
    EXPECT_EQ (Destination (panel.m_pages[2]), right);
    EXPECT_EQ (panel.m_pCurPanel, &panel.m_pages[0]);
    EXPECT_EQ (panel.m_pages[2].m_told.joinIntoString (","), "shown,hidden");
}

// The animator moves pictures of the pages and puts the pages at their ends
// after half a second.
TEST_F (CPanelContainerTest, SlideEndsWithThePagesInPlace)
{
    CThreeTabPanel panel;
    panel.setSize (200, 300);
    panel.SlideToPanel (true, &panel.m_pages[1]);
    EXPECT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating (&panel.m_pages[1]));

    ASSERT_TRUE (LoopUntil::Holds ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }));

    EXPECT_EQ (panel.m_pages[1].getBounds(), juce::Rectangle<int> (0, 20, 200, 300));
    EXPECT_EQ (panel.m_pages[0].getBounds(), juce::Rectangle<int> (-200, 20, 200, 300));
    EXPECT_TRUE (panel.m_pages[1].isVisible());
}

// After a layout only the current page is visible.
TEST_F (CPanelContainerTest, LayoutShowsOnlyTheCurrentPage)
{
    CThreeTabPanel panel;
    for (auto& page : panel.m_pages)
        page.setVisible (true);
    panel.m_pCurPanel = &panel.m_pages[1];
    panel.setSize (150, 100);
    panel.resized();
    EXPECT_FALSE (panel.m_pages[0].isVisible());
    EXPECT_TRUE (panel.m_pages[1].isVisible());
    EXPECT_FALSE (panel.m_pages[2].isVisible());
}

// The strip in theme 0 with flat tab colours: the current tab in its own
// colour, inset by a pixel (its bottom row shows the panel colour); the
// separators at y 19 and between the tabs; the outer edge line on the side
// m_bLineRight names; the panel colour below. A tab with an empty title is
// one colour; a titled one has white in it.
TEST_F (CPanelContainerTest, StripPaintsTabsSeparatorsAndEdgeLine)
{
    auto& theme = gPrefs.m_theme;
    theme.tabC = { 0xffff0000, 0xffff0000, 0xff0000ff, 0xff0000ff };
    theme.panelBackC = 0xff00ff00;

    for (const juce::uint8 lineRight : { juce::uint8 (0), juce::uint8 (1) })
    {
        CThreeTabPanel panel;
        panel.m_names = { "", "Wide Title", "" };
        panel.m_curTab = 1;
        panel.m_bLineRight = lineRight;
        panel.setSize (300, 120);
        const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);

        EXPECT_EQ (image.getPixelAt (50, 10).getARGB(), 0xffff0000u) << "first tab";
        EXPECT_EQ (image.getPixelAt (105, 10).getARGB(), 0xff0000ffu) << "current tab";
        EXPECT_EQ (image.getPixelAt (50, 18).getARGB(), 0xffff0000u) << "a tab's bottom row";
        EXPECT_EQ (image.getPixelAt (105, 18).getARGB(), 0xff00ff00u) << "the current tab's bottom row";
        EXPECT_EQ (image.getPixelAt (150, 19).getARGB(), 0xffb0b0b0u) << "strip separator";
        EXPECT_EQ (image.getPixelAt (200, 10).getARGB(), 0xffb0b0b0u) << "tab separator";
        EXPECT_EQ (image.getPixelAt (150, 60).getARGB(), 0xff00ff00u) << "panel colour";

        // Under the grey border the edge line's grey shows through, a tab's red does not.
        const auto edge = image.getPixelAt (lineRight != 0 ? 299 : 0, 10);
        const auto other = image.getPixelAt (lineRight != 0 ? 0 : 299, 10);
        EXPECT_GT (edge.getGreen(), other.getGreen() + 20) << "edge line " << int (lineRight);

        bool empty = true, titled = false;
        for (int y = 3; y < 17; ++y)
            for (int x = 5; x < 95; ++x)
            {
                empty = empty && image.getPixelAt (x, y).getARGB() == 0xffff0000u;
                titled = titled || image.getPixelAt (100 + x, y).getGreen() > 128;
            }
        EXPECT_TRUE (empty) << "a tab without a title has no text";
        EXPECT_TRUE (titled) << "a titled tab shows its title";
    }
}

// Theme 1 tiles the built-in texture from the panel's corner; theme 0 fills
// with the panel colour.
TEST_F (CPanelContainerTest, BackgroundIsTheTextureInThemeOne)
{
    const auto texture = LoadResourceImage ("PanelBackground_png");
    ASSERT_TRUE (texture.isValid());
    gPrefs.m_theme.panelBackC = 0xff123456;

    for (const int themeIndex : { 0, 1 })
    {
        gPrefs.m_themeIndex = themeIndex;
        CThreeTabPanel panel;
        panel.setSize (200, 160);
        const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);

        for (const auto point : { juce::Point<int> (20, 40), juce::Point<int> (150, 130), juce::Point<int> (90, 77) })
        {
            const auto expected = themeIndex == 1
                                      ? texture.getPixelAt (point.x % texture.getWidth(), point.y % texture.getHeight())
                                      : juce::Colour (0xff123456);
            EXPECT_EQ (image.getPixelAt (point.x, point.y).getARGB(), expected.getARGB())
                << "theme " << themeIndex << " at " << point.toString();
        }
    }
}
