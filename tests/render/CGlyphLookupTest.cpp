// One character drawn by the screen artist goes straight to its glyph: the
// pixels are those of the framework's line layout of the same character at
// the same place, and each character of a font is laid out once however
// often it is drawn.

#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/CGlyphLookup.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    constexpr int WIDTH = 240;
    constexpr int HEIGHT = 160;

    // A white image.
    juce::Image WhiteImage()
    {
        juce::Image image (juce::Image::ARGB, WIDTH, HEIGHT, true);
        juce::Graphics (image).fillAll (juce::Colours::white);
        return image;
    }

    // The number of pixels in which two images differ.
    int DifferentPixels (const juce::Image& a, const juce::Image& b)
    {
        int n = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return n;
    }

    // How one case selects its font on an artist.
    struct TFontCase
    {
        const char* what;
        bool music;
        float height;
        int style;
    };
}

// Music glyphs (heads, flags, dynamics letters) and text characters, at
// fractional positions, in several fonts and sizes, partly outside the
// image: the artist's pixels equal the line layout's in every case, a
// space draws nothing, and a longer text still draws as a line.
TEST (CGlyphLookupTest, OneCharacterDrawsAsItsLineLayout)
{
    const CFontTestSetup fonts;
    const TFontCase cases[] = {
        { "music", true, 24.0f, 0 },
        { "music large", true, 96.0f, 0 },
        { "text", false, 20.0f, 0 },
        { "text bold", false, 13.0f, 1 },
    };
    const juce::juce_wchar music[] = { 0xE0A4, 0xE0A3, 0xE240, 0xE520, 0xE522, 0xE262, 0xE050 };
    const juce::juce_wchar text[] = { 'f', 'p', 'A', 0x00e9, ' ', '.' };
    const float places[][2] = { { 20.0f, 80.0f }, { 61.7f, 40.2f }, { 120.5f, 150.9f }, { -8.0f, 20.0f }, { 230.0f, 100.0f } };

    for (const TFontCase& c : cases)
    {
        juce::Image drawn = WhiteImage();
        juce::Image expected = WhiteImage();
        CArtist artist;
        {
            juce::Graphics g (drawn);
            const CArtistScope scope (artist, g);
            artist.SetColour (juce::Colours::black);
            if (c.music)
                artist.SetMusicFont (c.height, c.style);
            else
                artist.SetFont (gTextFont.m_id, c.height, c.style, 0);
            juce::Graphics reference (expected);
            reference.setColour (juce::Colours::black);
            reference.setFont (g.getCurrentFont());
            const auto draw = [&] (juce::juce_wchar character) {
                for (const auto& place : places)
                {
                    const juce::String one = juce::String::charToString (character);
                    artist.TextLeft (place[0], place[1], one);
                    reference.drawSingleLineText (one, static_cast<int> (place[0]), static_cast<int> (place[1]));
                }
            };
            if (c.music)
                for (const juce::juce_wchar character : music)
                    draw (character);
            else
                for (const juce::juce_wchar character : text)
                    draw (character);
            artist.TextLeft (10.0f, 120.0f, "mf espr.");
            reference.drawSingleLineText ("mf espr.", 10, 120);
        }
        EXPECT_EQ (DifferentPixels (drawn, expected), 0) << c.what;
        EXPECT_NE (DifferentPixels (drawn, WhiteImage()), 0) << c.what;
    }
}

// A character is laid out the first time it is drawn in a font; drawing it
// again, in a copy of the font or after another font, finds it; another
// size is another font; Clear forgets every font.
TEST (CGlyphLookupTest, EachCharacterIsLaidOutOncePerFont)
{
    const CFontTestSetup fonts;
    CGlyphLookup lookup;
    const juce::Font small = MakeArtistFont (gTextFont.m_id, 12.0f, 0);
    const juce::Font large = small.withHeight (30.0f);

    const auto& first = lookup.Find (small, 'x');
    EXPECT_GE (first.glyph, 0);
    EXPECT_FALSE (first.whitespace);
    EXPECT_EQ (lookup.GetLayouts(), 1);
    for (int i = 0; i < 50; ++i)
        lookup.Find (juce::Font (small), 'x');
    EXPECT_EQ (lookup.GetLayouts(), 1);

    lookup.Find (large, 'x');
    EXPECT_EQ (lookup.GetLayouts(), 2);
    lookup.Find (small, 'x');
    lookup.Find (large, 'x');
    EXPECT_EQ (lookup.GetLayouts(), 2);
    EXPECT_TRUE (lookup.Find (small, ' ').whitespace);
    EXPECT_EQ (lookup.GetLayouts(), 3);

    // More fonts than it keeps: the oldest is laid out again, the newest not.
    for (int size = 40; size < 60; ++size)
        lookup.Find (small.withHeight (static_cast<float> (size)), 'x');
    const int before = lookup.GetLayouts();
    lookup.Find (small.withHeight (59.0f), 'x');
    EXPECT_EQ (lookup.GetLayouts(), before);
    lookup.Find (small, 'x');
    EXPECT_EQ (lookup.GetLayouts(), before + 1);

    lookup.Clear();
    lookup.Find (small.withHeight (59.0f), 'x');
    EXPECT_EQ (lookup.GetLayouts(), before + 2);
}
