// Text printed to a PDF stands where the screen draws it. Layouts place a
// text by the font's measures (its top, then the baseline an ascent below
// it); when the printer answered other measures than the screen, every
// text placed so printed higher or lower than it was drawn: words a little,
// a dynamic written as the music font's letters (its ascent is large)
// into the staff over the note it belongs under.

#include "platform/CCairoPrintDevice.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/CPrArtist.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/PrintedAndPainted.h"
#include "support/PdfTools.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    // A sheet of as many device units as page units.
    constexpr int TEXT_SHEET_WIDTH = 1200;
    constexpr int TEXT_SHEET_HEIGHT = 400;
    // The pictures' resolution: two pixels a device unit.
    constexpr int TEXT_DOTS_PER_INCH = 2 * CCairoPrintDevice::UNITS_PER_INCH;
    constexpr float TEXT_PIXELS_PER_UNIT = 2.0f;
    // Where the texts' boxes begin, page units.
    constexpr float TEXT_LEFT = 100.0f;
    constexpr float TEXT_TOP = 100.0f;

    // The box of a picture's dark pixels.
    juce::Rectangle<int> TextInkBox (const juce::Image& picture)
    {
        juce::Rectangle<int> ink;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (picture.getPixelAt (x, y).getBrightness() < 0.5f)
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });
        return ink;
    }

    struct TTextCase
    {
        const char* what;
        int fontId;
        float height;     // the artist's font height, page units
        int style;
        juce::String text;
    };

    // The cases: words of the text font, plain and italic, and a dynamic
    // written as the music font's letters.
    std::vector<TTextCase> TextCases()
    {
        const juce::String fmf = juce::String::charToString (0xE522) + juce::String::charToString (0xE521) + juce::String::charToString (0xE522);
        return {
            { "plain words", gTextFont.m_id, 40.0f, 0, "Solo" },
            { "italic words", gTextFont.m_id, 40.0f, 2, "dolce" },
            { "dynamic letters of the music font", gMusicFont.m_id, 76.0f, 0, fmf },
        };
    }
}

// The printer answers the screen's measures of a font: its ascent, descent
// and line height, in page units (within 1 %), for text and music fonts.
TEST (PrintedTextRowsTest, PrinterMeasuresFontsAsTheScreenDoes)
{
    CFontTestSetup fonts;
    const auto folder = TestEnvironment::MakeTempFolder ("printed-text-measures");
    CCairoPrintDevice device (folder.getChildFile ("measures.pdf"), TEXT_SHEET_WIDTH, TEXT_SHEET_HEIGHT, 0, 0, {});
    ASSERT_TRUE (device.IsOpen());
    gPrintLinks.getPageSize = [] (int& w, int& h) {
        w = TEXT_SHEET_WIDTH;
        h = TEXT_SHEET_HEIGHT;
    };
    gPrintArtist.BeginPrinting (device, TEXT_SHEET_WIDTH, TEXT_SHEET_HEIGHT, 0, 0);
    CArtist screen;
    for (const TTextCase& c : TextCases())
    {
        SCOPED_TRACE (c.what);
        gPrintArtist.SetFont (c.fontId, c.height, c.style, 0);
        screen.SetFont (c.fontId, c.height, c.style, 0);
        TFontMetrics printed, shown;
        gPrintArtist.GetFontMetrics (printed);
        screen.GetFontMetrics (shown);
        ASSERT_GT (shown.m_ascent, 0.0f);
        EXPECT_NEAR (printed.m_ascent, shown.m_ascent, 0.01f * shown.m_ascent);
        EXPECT_NEAR (printed.m_descent, shown.m_descent, 0.01f * shown.m_ascent);
        EXPECT_NEAR (printed.m_lineHeight, shown.m_lineHeight, 0.01f * shown.m_lineHeight);
    }
    gPrintArtist.EndPrinting();
    gPrintLinks.getPageSize = nullptr;
    EXPECT_TRUE (device.Finish());
}

// Each text set as layouts set it (its baseline an ascent under its top,
// the ascent as the artist measures it), printed alone and painted alone
// at the print's scale: the printed ink's foot stands on the painted ink's
// row, within a pixel and a half, and its top within that and 5 % of its
// height (the printer's letters of a text font may stand a few hundredths
// taller than the screen's).
TEST (PrintedTextRowsTest, PrintedTextStandsOnTheScreensRows)
{
    CFontTestSetup fonts;
    const auto folder = TestEnvironment::MakeTempFolder ("printed-text");
    int n = 0;
    for (const TTextCase& c : TextCases())
    {
        SCOPED_TRACE (c.what);
        // The text set at its top through an artist's own measures.
        const auto setText = [&c] (CArtist& artist) {
            artist.SetColour (juce::Colours::black);
            artist.SetFont (c.fontId, c.height, c.style, 0);
            TFontMetrics metrics;
            artist.GetFontMetrics (metrics);
            artist.TextLeft (TEXT_LEFT, TEXT_TOP + metrics.m_ascent, c.text);
        };
        const auto pdf = folder.getChildFile (juce::String (n++) + ".pdf");
        const auto [printed, painted] = PrintedAndPainted (pdf, TEXT_SHEET_WIDTH, TEXT_SHEET_HEIGHT, TEXT_DOTS_PER_INCH,
                                                           TEXT_PIXELS_PER_UNIT, setText);
        ASSERT_TRUE (printed.isValid());
        const auto onPaper = TextInkBox (printed);
        const auto onScreen = TextInkBox (painted);
        ASSERT_FALSE (onScreen.isEmpty());
        ASSERT_FALSE (onPaper.isEmpty());
        EXPECT_NEAR (onPaper.getY(), onScreen.getY(), 1.5 + 0.05 * onScreen.getHeight()) << "printed " << onPaper.toString() << ", painted " << onScreen.toString();
        EXPECT_NEAR (onPaper.getBottom(), onScreen.getBottom(), 1.5) << "printed " << onPaper.toString() << ", painted " << onScreen.toString();
    }
}
