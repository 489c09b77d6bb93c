// The articulation preview: which glyphs each class of symbol code draws
// and where (through the recording artist), the guitar box's icon cells
// tinted white, and codes without a mark drawing nothing, inside or
// outside the pane.

#include "app/ProgramGlobals.h"
#include "notation/ToolOptions.h"
#include "render/MarkMetrics.h"
#include "render/ToolIconStrips.h"
#include "support/CRecordingArtist.h"
#include "ui/itemdialogs/CMarkPane.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int WIDTH = 60;
    constexpr int HEIGHT = 50;
    constexpr int M = HEIGHT / 2;
    // The pane is painted this far inside a larger picture, so that
    // anything drawn beyond its edges shows.
    constexpr int MARGIN = 40;

    class CMarkPaneTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gArtist = &m_artist;
            m_pane.setSize (WIDTH, HEIGHT);
        }
        void TearDown() override { ResetProgramGlobals(); }

        // The pane with a code painted, unclipped, at (MARGIN, MARGIN) of a
        // transparent picture.
        juce::Image Paint (int code)
        {
            m_artist.Clear();
            m_pane.SetCode (code);
            juce::Image image (juce::Image::ARGB, WIDTH + 2 * MARGIN, HEIGHT + 2 * MARGIN, true);
            juce::Graphics g (image);
            g.setOrigin (MARGIN, MARGIN);
            m_pane.paint (g);
            return image;
        }

        static std::uint16_t Glyph (int code) { return static_cast<std::uint16_t> (GetSymbolMetrics (code)->glyphAbove); }

        CRecordingArtist m_artist;
        CMarkPane m_pane;
    };

    // The pixels of the picture outside the pane that are not transparent.
    int PixelsOutside (const juce::Image& image)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (! juce::Rectangle<int> (MARGIN, MARGIN, WIDTH, HEIGHT).contains (x, y) && image.getPixelAt (x, y).getAlpha() != 0)
                    ++count;
        return count;
    }
}

// Each class of code: its glyphs, their x (centred with the recording
// artist's 10-pixel glyphs) and baselines; 31 twice; 82 in the jazz box's
// wave style (6 when the style is out of range).
TEST_F (CMarkPaneTest, CodesDrawTheirGlyphsOnTheirBaselines)
{
    struct TGlyph { double x, y; std::uint16_t glyph; };
    struct TCase { const char* what; int code; int wave; std::vector<TGlyph> glyphs; };
    const double centred = (WIDTH - 10) / 2.0;
    const TCase cases[] = {
        { "an articulation", 20, 6, { { centred, M, Glyph (20) } } },
        { "code 31 twice", 31, 6, { { centred, M - 6, Glyph (31) }, { centred, M + 2, Glyph (31) } } },
        { "a jazz mark", 75, 6, { { centred, M + 6, Glyph (75) } } },
        { "82, first style", 82, 0, { { centred, M + 2, 0xEAB4 } } },
        { "82, fourth style", 82, 3, { { centred, M + 2, 0xEAB9 } } },
        { "82, default style", 82, 6, { { centred, M + 2, 0xEAAA } } },
        { "82, a style out of range", 82, 12, { { centred, M + 2, 0xEAAA } } },
        { "a guitar technique", 100, 6, { { (WIDTH - 16) / 2, M - 6, GetGuitarGlyph (0) } } },
        { "the last guitar technique", 115, 6, { { (WIDTH - 16) / 2, M - 6, GetGuitarGlyph (15) } } },
        { "a guitar box icon", 120, 6, {} },
    };
    for (const auto& c : cases)
    {
        gJazzWave = c.wave;
        Paint (c.code);
        const auto calls = m_artist.Named ("DrawGlyph");
        ASSERT_EQ (calls.size(), c.glyphs.size()) << c.what << "\n" << m_artist.Dump();
        for (size_t i = 0; i < calls.size(); ++i)
        {
            EXPECT_EQ (calls[i].m_args[0], c.glyphs[i].x) << c.what;
            EXPECT_EQ (calls[i].m_args[1], c.glyphs[i].y) << c.what;
            EXPECT_EQ (calls[i].m_args[2], c.glyphs[i].glyph) << c.what;
        }
    }
}

// Code 120 shows cell 20 of the guitar box's icons (source x 480 to 504)
// scaled into the 16 x 16 square at ((width - 16) / 2 + 5, m + 4), in white.
TEST_F (CMarkPaneTest, GuitarIconCellIsScaledIntoItsSquareInWhite)
{
    const auto strip = ToolIconStrips::GetToolIconStrip (5);
    ASSERT_GT (ToolIconStrips::GetIconCount (5), 20);
    ASSERT_TRUE (ToolIconStrips::HasOwnIcon (5, 20));

    const auto image = Paint (120);
    const juce::Rectangle<int> square (MARGIN + (WIDTH - 16) / 2 + 5, MARGIN + M + 4, 16, 16);
    int white = 0, inSquare = 0;
    for (int y = MARGIN + 2; y < MARGIN + HEIGHT - 2; ++y)
        for (int x = MARGIN + 2; x < MARGIN + WIDTH - 2; ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            if (pixel.getBrightness() > 0.6f && pixel.getAlpha() > 200)
            {
                ++white;
                inSquare += square.contains (x, y) ? 1 : 0;
            }
        }
    EXPECT_GT (white, 5);
    EXPECT_EQ (inSquare, white) << "only the square shows the icon";
    // The cell is the strip's own picture, scaled: its opaque share is about the same.
    int source = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 480; x < 504; ++x)
            source += strip.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
    EXPECT_GT (source, 0);
    EXPECT_EQ (PixelsOutside (image), 0);
}

// Codes without a mark (no metric row, past the guitar box's cells, far out
// of range) draw the background and frame alone: the same picture as each
// other, no glyph, nothing outside the pane, and the code stays what was set.
TEST_F (CMarkPaneTest, CodesWithoutAMarkDrawOnlyTheBackground)
{
    const int count = ToolIconStrips::GetIconCount (5);
    const auto plain = Paint (60);
    ASSERT_EQ (GetSymbolMetrics (60), nullptr);
    for (const int code : { -1, -100000, 53, 69, 83, 99, 100 + count, 100 + count + 1, 255, 100000, 2147483647 })
    {
        const auto image = Paint (code);
        EXPECT_TRUE (m_artist.Named ("DrawGlyph").empty()) << code;
        EXPECT_EQ (PixelsOutside (image), 0) << code;
        bool same = true;
        for (int y = 0; y < image.getHeight() && same; ++y)
            for (int x = 0; x < image.getWidth() && same; ++x)
                same = image.getPixelAt (x, y) == plain.getPixelAt (x, y);
        EXPECT_TRUE (same) << code;
        EXPECT_EQ (m_pane.GetCode(), code);
    }
}
