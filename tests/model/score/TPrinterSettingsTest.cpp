// The printer settings record: its name field always terminated and never
// cut inside a character, and the copy to and from a score.

#include "model/score/CScore.h"
#include "model/score/TPrinterSettings.h"

#include <gtest/gtest.h>

#include <cstring>

// A long name keeps at most 31 bytes of whole characters and a terminator;
// a character that would cross the limit is dropped whole.
TEST (TPrinterSettingsTest, NameIsCutAtACharacter)
{
    TPrinterSettings settings;
    settings.SetPrinterName ("Laser on the second floor, east wing");
    EXPECT_EQ (std::strlen (settings.printerName), 31u);
    EXPECT_EQ (settings.GetPrinterName(), "Laser on the second floor, east");

    // 30 ASCII bytes, then "é" (two bytes) would end at byte 32.
    const auto accented = juce::String::repeatedString ("a", 30) + juce::String::fromUTF8 ("\xc3\xa9" "b");
    settings.SetPrinterName (accented);
    EXPECT_EQ (std::strlen (settings.printerName), 30u);
    EXPECT_EQ (settings.printerName[31], 0);
}

// The score's orientation and "Printer" values come over; storing back
// changes the "Printer" values and never the score's orientation.
TEST (TPrinterSettingsTest, CopiesToAndFromTheScore)
{
    CScore score;
    score.m_settings.landScape = true;
    score.m_printer = { 3, 9, 90, 4, "Office" };

    TPrinterSettings settings = TPrinterSettings::FromScore (score);
    EXPECT_EQ (settings.landscape, 1);
    EXPECT_EQ (settings.duplex, 3);
    EXPECT_EQ (settings.paperSize, 9);
    EXPECT_EQ (settings.scale, 90);
    EXPECT_EQ (settings.paperSource, 4);
    EXPECT_EQ (settings.GetPrinterName(), "Office");

    settings.landscape = 0;
    settings.duplex = 2;
    settings.SetPrinterName ("PDF File");
    settings.StoreInto (score);
    EXPECT_TRUE (score.m_settings.landScape);
    EXPECT_EQ (score.m_printer.duplex, 2);
    EXPECT_EQ (score.m_printer.name, "PDF File");
}

// The orientation is the page's as it lies: the orientation flag on a
// portrait paper, or a paper given wider than tall with the flag off (as a
// MusicXML page layout gives it), is landscape; a portrait page is not.
TEST (TPrinterSettingsTest, OrientationIsThePageAsItLies)
{
    struct TCase
    {
        int width, height;
        bool flag;
        int landscape;
    };
    const TCase cases[] = {
        { 10200, 13200, false, 0 },
        { 10200, 13200, true, 1 },
        { 13200, 10200, false, 1 },
        { 13200, 10200, true, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + (c.flag ? " turned" : ""));
        CScore score;
        score.m_paper.width = c.width;
        score.m_paper.height = c.height;
        score.m_settings.landScape = c.flag;
        EXPECT_EQ (TPrinterSettings::FromScore (score).landscape, c.landscape);
    }
}
