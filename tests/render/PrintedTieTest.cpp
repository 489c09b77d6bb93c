// A tie printed to a PDF covers what the screen's drawing of it covers: the
// same arc, with the same thickness, drawn by the screen artist and by the
// printer artist at one scale reaches as far at both tips and as high,
// for a long tie and for the short second half of a tie broken over a
// system break, where tips that thin out to nothing left a printed sliver
// narrower than the screen's.

#include "platform/CCairoPrintDevice.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/CPrArtist.h"
#include "support/CFontTestSetup.h"
#include "support/PrintedAndPainted.h"
#include "support/PdfTools.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    // A sheet of as many device units as page units.
    constexpr int TIE_SHEET_WIDTH = 1200;
    constexpr int TIE_SHEET_HEIGHT = 600;
    // The pictures' resolution: two pixels a device unit.
    constexpr int TIE_DOTS_PER_INCH = 2 * CCairoPrintDevice::UNITS_PER_INCH;
    constexpr float TIE_PIXELS_PER_UNIT = 2.0f;

    // The box of a picture's dark pixels.
    juce::Rectangle<int> DarkBox (const juce::Image& picture)
    {
        juce::Rectangle<int> ink;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (picture.getPixelAt (x, y).getBrightness() < 0.5f)
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });
        return ink;
    }
}

// Each arc (page units, thickness as the tie passes it) printed alone and
// painted alone on a white picture at the print's scale: the printed ink's
// box reaches as far left and right as the painted ink's, and as high,
// within a pixel and a half. (Its inner edge is left out: the screen adds
// half a pixel to the thickness, which the scaled picture enlarges.)
TEST (PrintedTieTest, PrintedTieCoversTheScreensDrawing)
{
    CFontTestSetup fonts;
    const struct
    {
        const char* what;
        TArc arc;
        float thickness;
    } cases[] = {
        { "the second half of a broken tie, two spaces long", { 200, 300, 245, 313, 290, 300 }, 3.5f },
        { "a tie across a measure", { 200, 300, 480, 340, 760, 300 }, 3.5f },
        { "a tie bowing upward", { 200, 300, 260, 284, 320, 300 }, 3.5f },
    };
    const auto folder = TestEnvironment::MakeTempFolder ("printed-tie");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto pdf = folder.getChildFile (juce::String (&c - cases) + ".pdf");
        const auto [printed, painted] = PrintedAndPainted (pdf, TIE_SHEET_WIDTH, TIE_SHEET_HEIGHT, TIE_DOTS_PER_INCH, TIE_PIXELS_PER_UNIT,
                                                           [&c] (CArtist& artist) {
                                                               artist.SetColour (juce::Colours::black);
                                                               artist.DrawArcCurve (c.arc, c.thickness, 1.0f, 0);
                                                           });
        ASSERT_TRUE (printed.isValid());
        const auto onPaper = DarkBox (printed);
        const auto onScreen = DarkBox (painted);
        ASSERT_FALSE (onScreen.isEmpty());
        EXPECT_NEAR (onPaper.getX(), onScreen.getX(), 1.5) << "printed " << onPaper.toString() << ", painted " << onScreen.toString();
        EXPECT_NEAR (onPaper.getRight(), onScreen.getRight(), 1.5) << "printed " << onPaper.toString() << ", painted " << onScreen.toString();
        EXPECT_NEAR (onPaper.getY(), onScreen.getY(), 1.5) << "printed " << onPaper.toString() << ", painted " << onScreen.toString();
    }
}
