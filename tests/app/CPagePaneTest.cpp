// The page pane drawn into a picture: paper and shadow, the measuring grid,
// the page's own drawing, the rubber band and the data curve.

#include "app/CPagePane.h"
#include "app/ProgramGlobals.h"
#include "model/score/CScore.h"
#include "render/PageViewGlobals.h"
#include "support/CFontTestSetup.h"
#include "support/ScoreFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    class CPagePaneTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_pFonts = std::make_unique<CFontTestSetup>();
            ScoreFixture::BuildLaidOut (m_score, 1, 4, 2, 2);
            m_score.m_zoom = 75;
            m_score.m_background = 0;    // plain white paper, no texture
            gScore = gMainScore = &m_score;
            m_pane.SetPage (0, false);
            m_pane.setSize (m_score.GetPageWidth() + 2, m_score.GetPageHeight() + 2);
        }

        void TearDown() override
        {
            gScore = gMainScore = nullptr;
            m_pFonts = nullptr;
            ResetProgramGlobals();
        }

        // The pane painted into a transparent picture of its size.
        juce::Image Paint()
        {
            juce::Image image (juce::Image::ARGB, m_pane.getWidth(), m_pane.getHeight(), true);
            juce::Graphics g (image);
            m_pane.paint (g);
            return image;
        }

        // Whether any pixel of the paper is darker than light grey.
        static bool HasInk (const juce::Image& image, int width, int height)
        {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (image.getPixelAt (x, y).getBrightness() < 0.5f)
                        return true;
            return false;
        }

        std::unique_ptr<CFontTestSetup> m_pFonts;
        CScore m_score;
        CPagePane m_pane;
    };
}

// The outer shadow line is 0xff555555 at half alpha, the inner one opaque;
// the paper is white and the page draws its staves.
TEST_F (CPagePaneTest, PaperShadowAndPage)
{
    const auto image = Paint();
    const int w = m_pane.getWidth();
    const int h = m_pane.getHeight();
    TestEnvironment::WritePictureBesideProgram (image, "page-pane.png");

    const auto outer = image.getPixelAt (w - 1, h / 2);
    const auto inner = image.getPixelAt (w - 2, h / 2);
    EXPECT_NEAR (outer.getAlpha(), 128, 2);
    EXPECT_NEAR (outer.getRed(), 0x55, 3);
    EXPECT_NEAR (outer.getGreen(), 0x55, 3);
    EXPECT_EQ (inner.getARGB(), 0xff555555u);
    EXPECT_EQ (image.getPixelAt (w / 2, h - 1).getAlpha(), outer.getAlpha());
    EXPECT_EQ (image.getPixelAt (w / 2, h - 2).getARGB(), 0xff555555u);
    EXPECT_EQ (image.getPixelAt (2, 2).getARGB(), 0xffffffffu);
    EXPECT_TRUE (HasInk (image, w - 3, h - 3));
    EXPECT_TRUE (m_pane.HasPainted());
}

// A pane whose page lies outside the pages paints paper and shadow only.
TEST_F (CPagePaneTest, PageOutsideThePagesPaintsPaperOnly)
{
    m_pane.SetPage (5, false);
    const auto image = Paint();
    EXPECT_FALSE (HasInk (image, m_pane.getWidth() - 3, m_pane.getHeight() - 3));
    EXPECT_EQ (image.getPixelAt (m_pane.getWidth() - 2, 5).getARGB(), 0xff555555u);
}

// The rubber band shows on its own page only, red at alpha 0.3 with an
// opaque outline; while it shows the data curve does not, and a curve of
// one point is not drawn.
TEST_F (CPagePaneTest, RubberBandAndDataCurve)
{
    gRubberRect = CRect { 20, 20, 40, 30 };
    gRubberPage = 1;
    auto image = Paint();
    EXPECT_EQ (image.getPixelAt (40, 35).getARGB(), 0xffffffffu);

    gRubberPage = 0;
    image = Paint();
    const auto inside = image.getPixelAt (40, 35);
    const auto expected = juce::Colours::white.overlaidWith (juce::Colour (0xffff0000u).withAlpha (0.3f));
    EXPECT_NEAR (inside.getRed(), expected.getRed(), 2);
    EXPECT_NEAR (inside.getGreen(), expected.getGreen(), 2);
    EXPECT_EQ (image.getPixelAt (20, 35).getARGB(), 0xffff0000u);

    gDataPoints.add (juce::Point<int> (100, 10), juce::Point<int> (140, 10));
    image = Paint();
    EXPECT_EQ (image.getPixelAt (120, 5).getARGB(), 0xffffffffu);
    EXPECT_EQ (image.getPixelAt (40, 35).getARGB(), inside.getARGB());

    gRubberRect = CRect {};
    image = Paint();
    EXPECT_NE (image.getPixelAt (120, 5).getARGB(), 0xffffffffu);

    gDataPoints.clearQuick();
    gDataPoints.add ({ 100, 10 });
    image = Paint();
    EXPECT_EQ (image.getPixelAt (100, 5).getARGB(), 0xffffffffu);
}

// The grid in centimetres: a light line at 0, every 2.5 mm, the 5th line
// (1 cm) the first darker one; in inches every 8th line is darker.
TEST_F (CPagePaneTest, GridLines)
{
    m_score.m_pageScale = 100;
    m_score.m_zoom = 100;
    struct TCase
    {
        int numberSystem;
        double unit;
        int period;
    };
    const TCase cases[] = { { 1, 47244.094 / 100 * 125 / 1600 * 0.25, 4 },
                            { 0, 1200.0 * 125 / 1600 * 0.125, 8 } };

    for (const auto& c : cases)
    {
        m_score.m_settings.numberSystem = static_cast<std::int8_t> (c.numberSystem);
        juce::Image image (juce::Image::ARGB, 400, 400, true);
        {
            juce::Graphics g (image);
            CPagePane::DrawPageGrid (g, 400, 400);
        }

        auto rowColour = [&image] (double s) { return image.getPixelAt (399, static_cast<int> (s)).getARGB(); };
        EXPECT_EQ (rowColour (0), GRID_LIGHT_COLOUR) << c.numberSystem;
        EXPECT_EQ (rowColour (c.unit), GRID_LIGHT_COLOUR) << c.numberSystem;
        EXPECT_EQ (rowColour (c.unit * c.period), GRID_DARK_COLOUR) << c.numberSystem;
        EXPECT_EQ (rowColour (c.unit * (c.period + 1)), GRID_LIGHT_COLOUR) << c.numberSystem;
        EXPECT_EQ (rowColour (c.unit * 2 * c.period), GRID_DARK_COLOUR) << c.numberSystem;
    }
}
