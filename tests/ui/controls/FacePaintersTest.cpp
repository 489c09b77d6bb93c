// The shared faces drawn into pictures: the dialog button's outline, the
// panel box's connected sides, the section pane's title bar and flat body
// and the group box's frame.

#include "app/ProgramGlobals.h"
#include "prefs/TPrefs.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CSectionPane.h"
#include "ui/controls/ControlColours.h"
#include "ui/controls/FacePainters.h"

#include <gtest/gtest.h>

namespace
{
    class FacePaintersTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // A transparent picture with what the drawing drew.
    juce::Image Paint (int width, int height, const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        draw (g);
        return image;
    }

    // A component painted into a picture of its size.
    juce::Image PaintComponent (juce::Component& component)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    }
}

// White outline for a default button not held and for any held button;
// otherwise the dark title colour.
TEST_F (FacePaintersTest, DialogButtonOutlineMarksDefaultAndDown)
{
    gPrefs.m_theme.tabC[1] = 0xff000000;

    struct TCase
    {
        bool isDefault, down, white;
    };

    for (const auto& entry : { TCase { true, false, true }, TCase { false, true, true }, TCase { true, true, true },
                               TCase { false, false, false } })
    {
        const auto image = Paint (60, 22, [&entry] (juce::Graphics& g) {
            DrawDlgButton (g, entry.isDefault, 60, 22, {}, 0, true, false, entry.down);
        });
        const auto edge = image.getPixelAt (30, 1);
        if (entry.white)
            EXPECT_GT (edge.getRed(), 160) << entry.isDefault << entry.down;
        else
            EXPECT_LT (edge.getRed(), 140) << entry.isDefault << entry.down;
    }
}

// Connected sides meet their neighbour square; an open side keeps its
// rounded corner (its corner pixel stays empty).
TEST_F (FacePaintersTest, PanelBoxSquaresItsConnectedSides)
{
    struct TCase
    {
        bool left, right;
        bool leftCornerSquare, rightCornerSquare;
    };

    for (const auto& entry : { TCase { false, false, false, false }, TCase { true, false, true, false },
                               TCase { false, true, false, true }, TCase { true, true, true, true } })
    {
        const auto image = Paint (40, 20, [&entry] (juce::Graphics& g) {
            DrawPanelBox (g, 0, 0, 40, 20, true, false, false, false, true, entry.left, entry.right, false);
        });
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha() == 255, entry.leftCornerSquare) << entry.left << entry.right;
        EXPECT_EQ (image.getPixelAt (39, 0).getAlpha() == 255, entry.rightCornerSquare) << entry.left << entry.right;
        EXPECT_EQ (image.getPixelAt (20, 0).getARGB(), 0xff000000u) << entry.left << entry.right;
    }
}

// The arrow of a drop-down panel box lies at (w - 10, h / 3).
TEST_F (FacePaintersTest, PanelBoxArrowSitsAtTheRight)
{
    gPrefs.m_theme.buttonTextC = 0xffffffff;
    const auto image = Paint (60, 24, [] (juce::Graphics& g) {
        DrawPanelBox (g, 0, 0, 60, 24, true, false, false, true, true, false, false, false);
    });
    EXPECT_GT (image.getPixelAt (50, 9).getRed(), 150);
    EXPECT_LT (image.getPixelAt (30, 9).getRed(), 150);
}

// A section pane without a title bar paints from y = -inset: its flat body
// already covers its top row; with a title bar the row holds the title
// gradient.
TEST_F (FacePaintersTest, SectionPaneWithoutTitleBarReachesAboveItsTop)
{
    gPrefs.m_theme.sectionC3 = 0xff00ff00;
    CSectionPane pane;
    pane.setSize (80, 50);
    pane.m_titleHeight = 0;
    pane.m_bInnerPanel = false;
    const auto flat = PaintComponent (pane);
    EXPECT_EQ (flat.getPixelAt (40, 0).getGreen(), 255);
    EXPECT_EQ (flat.getPixelAt (40, 0).getRed(), 0);

    pane.m_bFrame = false;
    EXPECT_EQ (PaintComponent (pane).getPixelAt (40, 10).getAlpha(), 0);
}

// The title bar by its height: a gradient above 5 pixels, flat dark grey at
// 5 and below (over the whole body), none at 0, where the flat body runs
// open above the pane's top instead of rounding its corners there. A title
// shows in the bar; an empty one leaves the bar plain.
TEST_F (FacePaintersTest, SectionPaneTitleBarByItsHeight)
{
    auto& theme = gPrefs.m_theme;
    theme.sectionC1 = 0xff00ff00;
    theme.sectionC2 = 0xff00ff00;
    theme.sectionC3 = 0xff0000ff;

    struct TCase
    {
        int titleHeight;
        juce::uint32 bar;        // at (40, 3)
        juce::uint32 body;       // at (40, 30)
        bool cornerFilled;       // (0, 0) opaque
    };

    const TCase cases[] = { { 22, 0xff00ff00, 0xff00ff00, false },
                            { 6, 0xff00ff00, 0xff00ff00, false },
                            { 5, 0xff555555, 0xff555555, false },
                            { 0, 0xff0000ff, 0xff0000ff, true } };

    for (const auto& c : cases)
    {
        CSectionPane pane;
        pane.setSize (80, 50);
        pane.m_titleHeight = c.titleHeight;
        pane.m_bInnerPanel = false;
        const auto image = PaintComponent (pane);
        EXPECT_EQ (image.getPixelAt (40, 3).getARGB(), c.bar) << c.titleHeight;
        EXPECT_EQ (image.getPixelAt (40, 30).getARGB(), c.body) << c.titleHeight;
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha() == 255, c.cornerFilled) << c.titleHeight;
    }

    for (const juce::String& title : { juce::String(), juce::String ("Notes") })
    {
        CSectionPane pane;
        pane.setSize (120, 60);
        pane.SetTitle (title);
        const auto image = PaintComponent (pane);
        bool lettered = false;
        for (int y = 3; y < 20; ++y)
            for (int x = 6; x < 60; ++x)
                lettered = lettered || image.getPixelAt (x, y).getRed() > 128;
        EXPECT_EQ (lettered, title.isNotEmpty()) << "title \"" << title << "\"";
        EXPECT_EQ (pane.GetTitle(), title);
    }
}

// A group box of height 0 shows no frame; a normal one fills below its
// 13-pixel title band.
TEST_F (FacePaintersTest, GroupBoxFrameLiesBelowTheTitle)
{
    gPrefs.m_theme.groupBackC = 0xff0000ff;
    CGroupBox box;
    box.setSize (100, 60);
    const auto image = PaintComponent (box);
    EXPECT_EQ (image.getPixelAt (50, 30).getARGB(), 0xff0000ffu);
    EXPECT_EQ (image.getPixelAt (50, 11).getAlpha(), 0);

    box.setSize (100, 0);
    const auto flat = Paint (100, 60, [&box] (juce::Graphics& g) { box.paint (g); });
    for (int y = 0; y < 60; ++y)
        EXPECT_EQ (flat.getPixelAt (50, y).getAlpha(), 0) << y;
}
