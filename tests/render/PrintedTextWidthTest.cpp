// A text printed to a PDF is as wide as the screen's fonts measured it for
// the layout (the printer's 1.35 x size against the screen's 1.3 x size
// leaves it a few percent wider, no more): an instrument name centred in
// the name column measured on the screen then keeps its gap to the system
// on paper, and the music font keeps its size.

#include "platform/CCairoPrintDevice.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/CPrArtist.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/CRecordingPrintDevice.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    // A sheet of as many device units as page units, so that the printer
    // artist's widths and the screen artist's are in the same units.
    constexpr int SHEET_WIDTH = 5100;
    constexpr int SHEET_HEIGHT = 6600;

    // The width the screen artist measures, on an image's context as the
    // layout's measuring context is.
    float ScreenWidth (int fontId, float size, int style, const juce::String& text)
    {
        juce::Image image (juce::Image::ARGB, 16, 16, true);
        juce::Graphics graphics (image);
        CArtist artist;
        const CArtistScope drawing (artist, graphics);
        artist.SetFont (fontId, size, style, 0);
        return static_cast<float> (artist.GetStringWidth (text));
    }
}

// Names and words in the fallback serif, the text font and bold, at a
// printed name's size and a title's: printed at most 6 % wider than
// measured (1.35 / 1.3), never narrower.
TEST (PrintedTextWidthTest, PrintedTextsAreAsWideAsMeasured)
{
    CFontTestSetup fonts;
    const auto pdf = TestEnvironment::MakeTempFolder ("printed-text").getChildFile ("widths.pdf");
    CCairoPrintDevice device (pdf, SHEET_WIDTH, SHEET_HEIGHT, 0, 0, {});
    ASSERT_TRUE (device.IsOpen());
    gPrintLinks.getPageSize = [] (int& w, int& h) {
        w = SHEET_WIDTH;
        h = SHEET_HEIGHT;
    };
    gPrintArtist.BeginPrinting (device, SHEET_WIDTH, SHEET_HEIGHT, 0, 0);
    ASSERT_TRUE (device.StartPage());

    const struct
    {
        const char* what;
        int fontId;
        float size;
        int style;
        const char* text;
    } cases[] = {
        { "a name in the fallback serif", gFallbackFont.m_id, 28.0f, 0, "Violoncello" },
        { "a title in the fallback serif", gFallbackFont.m_id, 88.0f, 0, "Quartet Sketch" },
        { "a word in the text font", gTextFont.m_id, 28.0f, 0, "Violoncello" },
        { "a bold tempo word", gFallbackFont.m_id, 48.0f, 1, "Allegretto" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        gPrintArtist.SetFont (c.fontId, c.size, c.style, 0);
        const float printed = static_cast<float> (gPrintArtist.GetStringWidth (c.text));
        const float measured = ScreenWidth (c.fontId, c.size, c.style, c.text);
        ASSERT_GT (measured, 0.0f);
        EXPECT_GE (printed / measured, 0.98f) << printed << " printed, " << measured << " measured";
        EXPECT_LE (printed / measured, 1.06f) << printed << " printed, " << measured << " measured";
    }

    device.EndPage();
    gPrintArtist.EndPrinting();
}

// The music font is printed at a character height of 1.35 x its size, as
// the staves it is drawn on are measured.
TEST (PrintedTextWidthTest, MusicFontKeepsItsCharacterHeight)
{
    CFontTestSetup fonts;
    CRecordingPrintDevice device (SHEET_WIDTH, SHEET_HEIGHT, 0, 0);
    gPrintLinks.getPageSize = [] (int& w, int& h) {
        w = SHEET_WIDTH;
        h = SHEET_HEIGHT;
    };
    gPrintArtist.BeginPrinting (device, SHEET_WIDTH, SHEET_HEIGHT, 0, 0);
    gPrintArtist.SetFont (gMusicFont.m_id, 40.0f, 0, 0);
    EXPECT_EQ (device.CurrentFont().height, 54.0);
    gPrintArtist.EndPrinting();
}
