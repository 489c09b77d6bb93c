#include "app/ProgramGlobals.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // A fixed font list, so that ids are known: 0 Arial, 1 SimSun, 2 Times New Roman, 3 OPUS, 4 Maestro, 5 KaiTi.
    class FontTableTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gFontNames = { "Arial", "SimSun", "Times New Roman", "OPUS", "Maestro", "KaiTi" };
            gFallbackFont = { 2, 10, 0, 0 };
            gMusicFont = { 4, 18, 0, 0 };
        }

        void TearDown() override { ResetProgramGlobals(); }

        // Reads a font attribute text into a record that starts as id 1, size 99, style 7.
        static TFontInfo Read (const char* text)
        {
            juce::XmlElement element ("Item");
            if (text != nullptr)
                element.setAttribute ("font", text);

            TFontInfo info { 1, 99, 7, 42 };
            GetFontAttribute (element, "font", info);
            return info;
        }
    };
}

// Names map to ids exactly (case matters), through the Chinese aliases, or to the fallback.
TEST_F (FontTableTest, GetFontIdFindsNamesAliasesAndFallsBack)
{
    const struct
    {
        const char* m_pName;
        bool m_bFallback;
        int m_id;
    } cases[] = {
        { "Arial", false, 0 },
        { "Times New Roman", true, 2 },
        { "arial", false, -1 },        // case matters
        { "arial", true, 2 },          // then the fallback's id
        { "STSong", false, 1 },        // listed as SimSun
        { "STKaiti", false, 5 },       // listed as KaiTi
        { "STHeiti", false, -1 },      // its alias SimHei is not listed
        { "Nowhere", true, 2 },
        { "", false, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.m_pName);
        EXPECT_EQ (GetFontId (c.m_pName, c.m_bFallback), c.m_id);
    }
}

// Music fonts are told by id or by the first nine family names, without regard to case.
TEST_F (FontTableTest, IsMusicFontByIdOrName)
{
    EXPECT_TRUE (IsMusicFont (3));    // "OPUS" matches "Opus"
    EXPECT_TRUE (IsMusicFont (4));    // "Maestro" is not compared by name, but it is gMusicFont's id
    gMusicFont.m_id = 0;
    EXPECT_FALSE (IsMusicFont (4));   // "Maestro" alone is not a music font
    EXPECT_TRUE (IsMusicFont (0));
    EXPECT_FALSE (IsMusicFont (2));
    EXPECT_FALSE (IsMusicFont (6));
    EXPECT_FALSE (IsMusicFont (-1));
}

// A font is stored as "name,size,style"; an id outside the list leaves the name empty.
TEST_F (FontTableTest, SetFontAttributeWritesNameSizeStyle)
{
    juce::XmlElement element ("Item");
    SetFontAttribute (element, "font", { 2, 12, 1, 0 });
    EXPECT_EQ (element.getStringAttribute ("font"), "Times New Roman,12,1");

    SetFontAttribute (element, "font", { 40, 12, 0, 0 });
    EXPECT_EQ (element.getStringAttribute ("font"), ",12,0");

    // Round trip.
    SetFontAttribute (element, "font", { 3, 24, 3, 0 });
    TFontInfo back;
    GetFontAttribute (element, "font", back);
    EXPECT_EQ (back.m_id, 3);
    EXPECT_EQ (back.m_size, 24);
    EXPECT_EQ (back.m_style, 3);
}

// Reading takes the first three fields; missing or broken parts read as 0.
TEST_F (FontTableTest, GetFontAttributeReadsTheFirstThreeFields)
{
    const struct
    {
        const char* m_pText;
        int m_id, m_size, m_style;
    } cases[] = {
        { "Times New Roman,12,3,extra", 2, 12, 3 },
        { "Arial", 0, 0, 0 },
        { "Arial,x", 0, 0, 0 },
        { "Arial,9", 0, 9, 0 },
        { "Unknown Face,14,2", 2, 14, 2 },   // not installed: the fallback
        { "Arial,8,257", 0, 8, 1 },          // style modulo 256
        { ",11,2", 2, 11, 2 },
        { "Arial,99999999999,1", 0, -1, 1 }, // a huge size is cut to 16 bits, not a crash
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.m_pText);
        const auto info = Read (c.m_pText);
        EXPECT_EQ (info.m_id, c.m_id);
        EXPECT_EQ (info.m_size, c.m_size);
        EXPECT_EQ (info.m_style, c.m_style);
        EXPECT_EQ (info.m_spare, 42);   // never touched
    }

    // Missing or empty: unchanged.
    for (const char* text : { static_cast<const char*> (nullptr), "" })
    {
        const auto info = Read (text);
        EXPECT_EQ (info.m_id, 1);
        EXPECT_EQ (info.m_size, 99);
        EXPECT_EQ (info.m_style, 7);
    }
}

// A font name is copied cut to the buffer at a character boundary and always terminated.
TEST_F (FontTableTest, CopyFontNameStaysInsideTheBuffer)
{
    gFontNames.add (juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e"));   // 6 = "Grüße", 8 bytes in UTF-8

    char buffer[8];
    std::memset (buffer, 'x', sizeof (buffer));
    ASSERT_TRUE (CopyFontName (2, buffer, 8));
    EXPECT_STREQ (buffer, "Times N");

    ASSERT_TRUE (CopyFontName (6, buffer, 5));
    EXPECT_STREQ (buffer, "Gr\xc3\xbc");      // "Grü" and not half of the "ß"

    ASSERT_TRUE (CopyFontName (6, buffer, 4));
    EXPECT_STREQ (buffer, "Gr");

    std::memcpy (buffer, "keep", 5);
    EXPECT_FALSE (CopyFontName (7, buffer, 8));
    EXPECT_FALSE (CopyFontName (-1, buffer, 8));
    EXPECT_STREQ (buffer, "keep");
}

// Combo boxes list the fonts by id + 1 and the styles by style + 1.
TEST_F (FontTableTest, CombosUseIdPlusOne)
{
    juce::ComboBox names, styles;
    names.addItem ("stale", 99);
    FillFontNameCombo (names);
    ASSERT_EQ (names.getNumItems(), 6);
    EXPECT_EQ (names.getItemId (3), 4);
    EXPECT_EQ (names.getItemText (3), "OPUS");

    FillFontStyleCombo (styles);
    ASSERT_EQ (styles.getNumItems(), 4);
    EXPECT_EQ (styles.getItemText (3), "Bold Italic");
    EXPECT_EQ (styles.getItemId (3), 4);
}

// With the real font layer: the list comes from it, and fonts are 1.3 times their size.
TEST (FontTableFonts, LoadFontNamesAndMakeFont)
{
    CFontTestSetup fonts;

    EXPECT_TRUE (gFontNames.contains ("Arial"));
    EXPECT_TRUE (gFontNames.contains ("Times New Roman"));
    ASSERT_GE (gFallbackFont.m_id, 0);

    const auto font = MakeFont ({ gTextFont.m_id, 10, 1, 0 });
    EXPECT_FLOAT_EQ (font.getHeight(), 13.0f);
    EXPECT_EQ (font.getTypefaceName(), "Arial");
    EXPECT_TRUE (font.isBold());

    // An id outside the list draws in the fallback font.
    EXPECT_EQ (MakeArtistFont (30000, 12.0f, 2).getTypefaceName(), "Times New Roman");
    EXPECT_TRUE (MakeArtistFont (30000, 12.0f, 2).isItalic());
}

// Before the list is loaded, and with a fallback that names nothing, a font
// still has a typeface to measure and draw with: the system's sans-serif.
TEST (FontTableFonts, UnnamedIdsDrawInTheSansSerifFace)
{
    ResetProgramGlobals();
    for (const int id : { 0, -1, 30000 })
    {
        SCOPED_TRACE (id);
        const juce::Font font = MakeArtistFont (id, 10.0f, 1);
        EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
        EXPECT_TRUE (font.isBold());
        EXPECT_GT (font.getStringWidthFloat ("Violin"), 0.0f);
    }
    ResetProgramGlobals();
}

// Old font records map through a file's table with the fixed substitutions;
// unknown names give the fallback, or -1 while gLeaveUnknownFonts is set.
TEST_F (FontTableTest, MapFontNameTranslatesThroughTheFileTable)
{
    TFontStorage table[5] = {};
    const char* names[] = { "Times", "Times Roman", "Corvane New", "Nowhere", "Corvane" };
    for (int i = 0; i < 5; ++i)
    {
        table[i].m_id = static_cast<std::int16_t> (20 + i);
        std::strcpy (table[i].m_name, names[i]);
    }

    const struct
    {
        int m_fileId;
        int m_size;
        bool m_bLeaveUnknown;
        int m_id;
        int m_mappedSize;
        bool m_bMusic;
    } cases[] = {
        { 99, 0, false, 2, 10, false },     // not in the table: fallback, size 0 made 10
        { 99, 0, true, 2, 10, false },      // the flag does not touch a missing id
        { 20, 12, false, 2, 12, false },    // "Times" is "Times New Roman"
        { 21, 12, false, 2, 12, false },    // "Times Roman" looked up as it stands: not installed
        { 21, 12, true, -1, 12, false },
        { 22, 14, false, 4, 14, true },     // "Corvane New": music font, size kept
        { 22, 0, false, 4, 10, true },
        { 24, 14, false, 4, 14, true },     // "Corvane"
        { 23, 9, false, 2, 9, false },      // not installed
        { 23, 9, true, -1, 9, false },
    };

    for (const auto& c : cases)
    {
        gLeaveUnknownFonts = c.m_bLeaveUnknown;
        TFontInfo info { static_cast<std::int16_t> (c.m_fileId), static_cast<std::int16_t> (c.m_size), 3, 0 };
        const bool music = MapFontName (table, info);
        EXPECT_EQ (info.m_id, c.m_id) << c.m_fileId << " " << c.m_bLeaveUnknown;
        EXPECT_EQ (info.m_size, c.m_mappedSize) << c.m_fileId;
        EXPECT_EQ (info.m_style, 3);
        EXPECT_EQ (music, c.m_bMusic) << c.m_fileId;
    }

    // A name filling all 32 bytes is used whole.
    gLeaveUnknownFonts = false;
    gFontNames.add ("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    std::memcpy (table[3].m_name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 32);
    TFontInfo info { 23, 10, 0, 0 };
    EXPECT_FALSE (MapFontName (table, info));
    EXPECT_EQ (info.m_id, 6);

    // The files stored names in the 8-bit code page: "Garamond Ital" with an
    // e acute (byte 0xE9) is the installed font of that name, not bytes
    // taken for UTF-8.
    gFontNames.add (juce::String::fromUTF8 ("Garamond Ital\xc3\xa9"));
    std::strcpy (table[3].m_name, "Garamond Ital\xe9");
    info = { 23, 10, 0, 0 };
    EXPECT_FALSE (MapFontName (table, info));
    EXPECT_EQ (info.m_id, 7);
}
