// The library tree's open/close button: a filled triangle in the tree text
// colour inside the button area less 4 pixels left and right and 5 above
// and below, pointing down when open and right when closed.

#include "prefs/TPrefs.h"
#include "ui/panels/CLibraryLF.h"

#include <gtest/gtest.h>

namespace
{
    // The button drawn into a 20 x 20 picture on black.
    juce::Image DrawButton (bool open)
    {
        juce::Image picture (juce::Image::ARGB, 20, 20, true);
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::black);
        CLibraryLF look;
        look.drawTreeviewPlusMinusBox (g, { 0.0f, 0.0f, 20.0f, 20.0f }, juce::Colours::black, open, false);
        return picture;
    }

    bool Inked (const juce::Image& picture, int x, int y)
    {
        return picture.getPixelAt (x, y).getBrightness() > 0.5f;
    }
}

TEST (CLibraryLFTest, TrianglePointsDownWhenOpenAndRightWhenClosed)
{
    const juce::uint32 treeText = gPrefs.m_theme.treeTextC;
    gPrefs.m_theme.treeTextC = 0xffffffff;
    const auto open = DrawButton (true);
    const auto closed = DrawButton (false);
    gPrefs.m_theme.treeTextC = treeText;

    struct TCase
    {
        int x, y;
        bool inOpen, inClosed;
    };
    const TCase cases[] = {
        { 5, 6, true, true },      // top left: both
        { 14, 6, true, false },    // top right: only the open (down) one
        { 10, 11, true, true },    // below the middle: both
        { 14, 10, false, true },   // middle right: only the closed (right) one
        { 5, 13, false, true },    // bottom left: only the closed one
        { 2, 10, false, false },   // inside the left inset
        { 10, 2, false, false },   // inside the top inset
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (Inked (open, c.x, c.y), c.inOpen) << c.x << "," << c.y;
        EXPECT_EQ (Inked (closed, c.x, c.y), c.inClosed) << c.x << "," << c.y;
    }
}
