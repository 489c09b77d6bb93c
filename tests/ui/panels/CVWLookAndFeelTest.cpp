// The floating windows' title bar: the gradient and bottom line, and the
// name squeezed to 70 % before it is cut.

#include "ui/panels/CVWLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
    constexpr int VWLF_W = 200;
    constexpr int VWLF_H = 20;

    // The bar of a window with this name, drawn into an image.
    juce::Image VwlfDraw (const juce::String& name)
    {
        CVWLookAndFeel look;
        juce::DocumentWindow window (name, juce::Colours::silver, juce::DocumentWindow::closeButton, false);
        juce::Image image (juce::Image::ARGB, VWLF_W, VWLF_H, true);
        juce::Graphics g (image);
        look.drawDocumentWindowTitleBar (window, g, VWLF_W, VWLF_H, 0, VWLF_W, nullptr, false);
        return image;
    }

    // The first and last column holding a dark pixel above the bottom line,
    // or (-1, -1).
    std::pair<int, int> VwlfInk (const juce::Image& image)
    {
        int first = -1, last = -1;
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight() - 1; ++y)
                if (image.getPixelAt (x, y).getBrightness() < 0.4f)
                {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return { first, last };
    }

    // The width the name takes unsqueezed in the bar's font.
    float VwlfNaturalWidth (const juce::String& name)
    {
        return juce::Font ((float) VWLF_H * 0.65f, juce::Font::bold).getStringWidthFloat (name);
    }
}

// An empty name leaves white at the top, silver towards the bottom and a
// black bottom line, nothing else.
TEST (CVWLookAndFeelTest, EmptyNameDrawsGradientAndLineOnly)
{
    const juce::Image image = VwlfDraw ({});
    for (int x : { 0, VWLF_W / 2, VWLF_W - 1 })
    {
        EXPECT_EQ (image.getPixelAt (x, VWLF_H - 1).getARGB(), 0xff000000u) << x;
        EXPECT_GE (image.getPixelAt (x, 0).getRed(), 0xf8) << x;
        const auto low = image.getPixelAt (x, VWLF_H - 2);
        EXPECT_NEAR (low.getRed(), 0xc0, 8) << x;
        EXPECT_EQ (low.getRed(), low.getBlue()) << x;
        for (int y = 1; y < VWLF_H - 1; ++y)
            EXPECT_LE (image.getPixelAt (x, y).getRed(), image.getPixelAt (x, y - 1).getRed()) << x << "," << y;
    }
    EXPECT_EQ (VwlfInk (image), std::make_pair (-1, -1));
}

// A short name is centred at its width; one a little too wide is squeezed
// to fill the bar; one far too wide is cut: a longer one still draws the
// same pixels.
TEST (CVWLookAndFeelTest, LongNamesAreSqueezedThenCut)
{
    const juce::String shortName ("Video");
    const auto shortInk = VwlfInk (VwlfDraw (shortName));
    ASSERT_GE (shortInk.first, 0);
    EXPECT_NEAR ((shortInk.first + shortInk.second) / 2.0, VWLF_W / 2.0, 3.0);
    EXPECT_LE (shortInk.second - shortInk.first + 1, VWLF_W / 2);

    juce::String squeezed ("Keyboard Window");
    while (VwlfNaturalWidth (squeezed) < VWLF_W * 1.2f)
        squeezed << "x";
    ASSERT_LT (VwlfNaturalWidth (squeezed), VWLF_W / 0.75f);
    const auto squeezedInk = VwlfInk (VwlfDraw (squeezed));
    EXPECT_LE (squeezedInk.first, VWLF_W / 10);
    EXPECT_GE (squeezedInk.second, VWLF_W - VWLF_W / 10);

    const juce::String longName = juce::String::repeatedString ("Keyboard Window ", 10);
    const juce::String longerName = juce::String::repeatedString ("Keyboard Window ", 20);
    ASSERT_GT (VwlfNaturalWidth (longName), VWLF_W / 0.7f);
    const juce::Image longImage = VwlfDraw (longName);
    const juce::Image longerImage = VwlfDraw (longerName);
    const auto longInk = VwlfInk (longImage);
    EXPECT_GE (longInk.first, 0);
    EXPECT_LT (longInk.second, VWLF_W);
    for (int y = 0; y < VWLF_H; ++y)
        for (int x = 0; x < VWLF_W; ++x)
            ASSERT_EQ (longImage.getPixelAt (x, y).getARGB(), longerImage.getPixelAt (x, y).getARGB()) << x << "," << y;
}
