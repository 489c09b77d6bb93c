// The look and feel drawn into pictures: the popup menu's opacity, the
// tooltip's size, the narrow table header, and the filled arrow.

#include "ui/controls/CLookAndFeel.h"
#include "app/CMainLookAndFeel.h"
#include "app/ProgramGlobals.h"
#include "prefs/TPrefs.h"
#include "ui/controls/FacePainters.h"

#include <gtest/gtest.h>

namespace
{
    class LookAndFeelTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // A transparent picture with what the drawing drew.
    juce::Image Draw (int width, int height, const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        draw (g);
        return image;
    }
}

// The menu is filled at the dialog opacity x 1.15, opaque from 0.9 on; the
// main window's menus at 90 %.
TEST_F (LookAndFeelTest, PopupMenuFillFollowsTheDialogOpacity)
{
    CLookAndFeel panes;
    CMainLookAndFeel main;

    struct TCase
    {
        float dialogOpacity;
        juce::uint8 alpha;
    };

    for (const auto& entry : { TCase { 0.5f, static_cast<juce::uint8> (0.575f * 255.0f + 0.5f) },
                               TCase { 0.9f, 255 }, TCase { 1.2f, 255 }, TCase { 0.0f, 0 } })
    {
        gPrefs.m_dialogOpacity = entry.dialogOpacity;
        const auto image = Draw (60, 40, [&panes] (juce::Graphics& g) { panes.drawPopupMenuBackground (g, 60, 40); });
        const auto inside = image.getPixelAt (30, 20);
        EXPECT_NEAR (inside.getAlpha(), entry.alpha, 1) << entry.dialogOpacity;
        EXPECT_EQ (image.getPixelAt (0, 20).getRed(), 0xc0) << entry.dialogOpacity;

        const juce::Colour menu (gPrefs.m_theme.menuBackC);
        if (entry.alpha > 0)
        {
            EXPECT_NEAR (inside.getRed(), menu.getRed(), 2) << entry.dialogOpacity;
            EXPECT_NEAR (inside.getBlue(), menu.getBlue(), 2) << entry.dialogOpacity;
        }
    }

    gPrefs.m_dialogOpacity = 0.2f;
    const auto image = Draw (60, 40, [&main] (juce::Graphics& g) { main.drawPopupMenuBackground (g, 60, 40); });
    EXPECT_NEAR (image.getPixelAt (30, 20).getAlpha(), 230, 1);
}

// A one-line tip is 18 high and 10 wider than its text; two or three lines
// are 30 high.
TEST_F (LookAndFeelTest, TooltipSizeFollowsItsLines)
{
    const auto font = CLookAndFeel::InterfaceFont (13.0f);
    const auto play = CMainLookAndFeel::GetTooltipSize ("Play");
    EXPECT_EQ (play.y, 18);
    EXPECT_EQ (play.x, font.getStringWidth ("Play") + 10);

    EXPECT_EQ (CMainLookAndFeel::GetTooltipSize ("Play\nfrom the start").y, 30);
    EXPECT_EQ (CMainLookAndFeel::GetTooltipSize ("one\ntwo\nthree").y, 30);
    EXPECT_EQ (CMainLookAndFeel::GetTooltipSize ("Play\nfrom the start").x, font.getStringWidth ("from the start") + 10);
}

// Menu items are 18 high, separators 12.
TEST_F (LookAndFeelTest, MenuItemsHaveTheirHeights)
{
    CLookAndFeel panes;
    int width = 0;
    int height = 0;
    panes.getIdealPopupMenuItemSize ("Open...", false, 30, width, height);
    EXPECT_EQ (height, 18);
    EXPECT_GT (width, 0);
    panes.getIdealPopupMenuItemSize ({}, true, 30, width, height);
    EXPECT_EQ (height, 12);
    EXPECT_EQ (panes.getPopupMenuFont().getHeight(), 15.0f);
}

// A column 8 pixels wide draws its name into nothing.
TEST_F (LookAndFeelTest, NarrowTableHeaderDrawsNothing)
{
    CLookAndFeel panes;
    juce::TableHeaderComponent header;
    const auto narrow = Draw (8, 20, [&] (juce::Graphics& g) {
        panes.drawTableHeaderColumn (g, header, "Name", 1, 8, 20, false, false, 0);
    });
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 20; ++y)
            EXPECT_EQ (narrow.getPixelAt (x, y).getAlpha(), 0);

    const auto wide = Draw (80, 20, [&] (juce::Graphics& g) {
        panes.drawTableHeaderColumn (g, header, "Name", 1, 80, 20, false, false, 0);
    });
    int inked = 0;
    for (int x = 0; x < 80; ++x)
        for (int y = 0; y < 20; ++y)
            inked += wide.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    EXPECT_GT (inked, 10);
}

// The arrow points right from its base or down from its top edge, halves
// truncated.
TEST_F (LookAndFeelTest, FillArrowPointsRightOrDown)
{
    const auto right = Draw (30, 30, [] (juce::Graphics& g) {
        g.setColour (juce::Colours::black);
        FillArrow (g, 5, 15, 10, 9, true);
    });
    EXPECT_GT (right.getPixelAt (6, 15).getAlpha(), 200);
    EXPECT_EQ (right.getPixelAt (16, 15).getAlpha(), 0);
    EXPECT_EQ (right.getPixelAt (6, 21).getAlpha(), 0);

    const auto down = Draw (30, 30, [] (juce::Graphics& g) {
        g.setColour (juce::Colours::black);
        FillArrow (g, 15, 5, 8, 8, false);
    });
    EXPECT_GT (down.getPixelAt (15, 6).getAlpha(), 200);
    EXPECT_EQ (down.getPixelAt (15, 14).getAlpha(), 0);
    EXPECT_EQ (down.getPixelAt (20, 6).getAlpha(), 0);
}

// The file browser hides its file name box, except in a chooser that saves,
// where a new file's name is typed.
TEST_F (LookAndFeelTest, FileNameBoxShowsOnlyWhenSaving)
{
    CMainLookAndFeel look;
    const int open = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    const int save = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;

    for (const int flags : { open, save })
    {
        juce::FileBrowserComponent browser (flags, juce::File::getCurrentWorkingDirectory(), nullptr, nullptr);
        browser.setLookAndFeel (&look);
        browser.setSize (400, 300);
        browser.resized();
        juce::TextEditor* nameBox = nullptr;

        for (auto* child : browser.getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                nameBox = editor;

        ASSERT_NE (nameBox, nullptr);
        EXPECT_EQ (nameBox->isVisible(), flags == save) << flags;
        browser.setLookAndFeel (nullptr);
    }
}
