// The PDF print device on its own: sheets of the asked size, text set and
// measured in the program's fonts, pictures drawn whole, and a file that
// cannot be made reported instead of written.

#include "platform/CCairoPrintDevice.h"
#include "platform/CInstalledFonts.h"
#include "support/PdfTools.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    // A Letter sheet: 8.5 x 11 inches at 600 units per inch.
    constexpr int LETTER_WIDTH = 5100;
    constexpr int LETTER_HEIGHT = 6600;

    // A font of the name at a height, plain unless asked.
    TDeviceFont FontOf (const juce::String& face, double height, double width = 0.0, bool bold = false)
    {
        TDeviceFont font;
        font.face = face;
        font.height = height;
        font.width = width;
        font.bold = bold;
        return font;
    }
}

// Two sheets make a two-page Letter PDF with the title; the text drawn on
// each is real text of that page, wherever the printable area starts.
TEST (CCairoPrintDeviceTest, SheetsAndText)
{
    const auto pdf = TestEnvironment::MakeTempFolder ("cairo-device").getChildFile ("two.pdf");
    {
        CCairoPrintDevice device (pdf, LETTER_WIDTH, LETTER_HEIGHT, 75, 50, "Two Sheets");
        ASSERT_TRUE (device.IsOpen()) << device.GetError();
        for (const char* word : { "Allegro", "Adagio" })
        {
            ASSERT_TRUE (device.StartPage());
            device.SelectFont (FontOf ("Arial", 100.0));
            device.SetTextAlign (TTextAlign::baselineCentre);
            device.DrawText (LETTER_WIDTH / 2, 600, word);
            EXPECT_TRUE (device.EndPage());
        }
        EXPECT_TRUE (device.Finish()) << device.GetError();
    }

    EXPECT_EQ (PdfTools::Info (pdf, "Pages"), "2");
    EXPECT_TRUE (PdfTools::Info (pdf, "Page size").startsWith ("612 x 792 pts"));
    EXPECT_EQ (PdfTools::Info (pdf, "Title"), "Two Sheets");
    EXPECT_TRUE (PdfTools::PageText (pdf, 1).contains ("Allegro"));
    EXPECT_TRUE (PdfTools::PageText (pdf, 2).contains ("Adagio"));
    EXPECT_FALSE (PdfTools::PageText (pdf, 2).contains ("Allegro"));
}

// Widths come from the fonts: bold is wider than plain, an average width
// twice the face's own draws the text about twice as wide, the music names
// answer with the music font (which has the clef the text font lacks), and
// the metrics add up.
TEST (CCairoPrintDeviceTest, MeasuresInTheProgramsFonts)
{
    const auto pdf = TestEnvironment::MakeTempFolder ("cairo-device").getChildFile ("measure.pdf");
    CCairoPrintDevice device (pdf, LETTER_WIDTH, LETTER_HEIGHT, 0, 0, {});
    ASSERT_TRUE (device.IsOpen());

    device.SelectFont (FontOf ("Arial", 100.0));
    const double plain = device.MeasureText ("Staverly");
    const double average = device.GetAverageCharWidth();
    EXPECT_GT (plain, 200.0);
    EXPECT_GT (average, 20.0);

    const auto metrics = device.GetFontMetrics();
    EXPECT_GT (metrics.ascent, 50.0);
    EXPECT_GT (metrics.descent, 5.0);
    EXPECT_DOUBLE_EQ (metrics.height, metrics.ascent + metrics.descent);

    device.SelectFont (FontOf ("Arial", 100.0, 0.0, true));
    EXPECT_GT (device.MeasureText ("Staverly"), plain);

    device.SelectFont (FontOf ("Arial", 100.0, 2.0 * average));
    EXPECT_NEAR (device.MeasureText ("Staverly") / plain, 2.0, 0.01);

    if (CInstalledFonts::RegisterMusicFont (CInstalledFonts::DefaultSearchFolders()))
    {
        const juce::String clef = juce::String::charToString (0xE050);
        device.SelectFont (FontOf ("CorvaneU", 100.0));
        const double inMusicFont = device.MeasureText (clef);
        device.SelectFont (FontOf ("Bravura", 100.0));
        EXPECT_DOUBLE_EQ (device.MeasureText (clef), inMusicFont);
        EXPECT_GT (inMusicFont, 40.0);
        CInstalledFonts::Reset();
    }
}

// A picture goes into the file whole, at its own pixel size.
TEST (CCairoPrintDeviceTest, PictureIsDrawnWhole)
{
    const auto pdf = TestEnvironment::MakeTempFolder ("cairo-device").getChildFile ("picture.pdf");
    {
        CCairoPrintDevice device (pdf, LETTER_WIDTH, LETTER_HEIGHT, 0, 0, {});
        ASSERT_TRUE (device.StartPage());
        juce::Image picture (juce::Image::ARGB, 12, 8, true);
        picture.clear (picture.getBounds(), juce::Colours::red);
        device.DrawImage (picture, { 100.0, 100.0, 600.0, 400.0 });
        device.EndPage();
        ASSERT_TRUE (device.Finish());
    }

    const auto images = PdfTools::Images (pdf);
    ASSERT_EQ (images.size(), 1);
    auto fields = juce::StringArray::fromTokens (images[0], true);
    fields.removeEmptyStrings();
    ASSERT_GE (fields.size(), 5);
    EXPECT_EQ (fields[3], "12");   // width
    EXPECT_EQ (fields[4], "8");    // height
}

// A file in a folder no one may write in: the device is not open, no
// sheet starts, and Finish reports the failure in cairo's words.
TEST (CCairoPrintDeviceTest, UnwritableFileIsReported)
{
    CCairoPrintDevice device (juce::File ("/proc/staverly-device.pdf"), LETTER_WIDTH, LETTER_HEIGHT, 0, 0, {});
    EXPECT_FALSE (device.IsOpen());
    EXPECT_FALSE (device.StartPage());
    device.SelectFont (FontOf ("Arial", 100.0));
    EXPECT_EQ (device.MeasureText ("a"), 0.0);
    EXPECT_FALSE (device.Finish());
    EXPECT_FALSE (device.GetError().isEmpty());
}
