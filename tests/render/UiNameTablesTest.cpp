// The user-interface name tables: paper sizes by score units, tool boxes by
// kind, extraction words and music-font names without regard to case, and
// the palette names and symbol codes of the palette commands, bounded by
// their tables.

#include "render/UiNameTables.h"

#include <gtest/gtest.h>

// A paper matches a row only when both converted sides are equal; the
// conversion truncates, so A4 is 9924 x 14027.
TEST (UiNameTablesTest, PaperSizesMatchByScoreUnits)
{
    const auto papers = GetPaperSizes();
    ASSERT_EQ (papers.size(), 14u);
    EXPECT_STREQ (papers[1].name, "Tabloid (11 x 17\")");
    EXPECT_STREQ (papers[13].name, "Custom");

    const struct
    {
        int width, height;
        const char* name;
    } cases[] = {
        { 9924, 14027, "A4" },
        { 9925, 14028, "Custom" },
        { 9924, 14028, "Custom" },
        { 10200, 13200, "Letter" },
        { 14027, 19848, "A3" },
        { 11808, 16679, "B4" },
        { 7043, 9924, "A5" },
        { 8315, 11808, "B5" },
        { 6900, 9900, "Hymn (5.75 x 8.25\")" },
        { 0, 0, "Custom" },
    };

    for (const auto& entry : cases)
        EXPECT_STREQ (papers[static_cast<size_t> (FindPaperSize (entry.width, entry.height))].name, entry.name)
            << entry.width << " x " << entry.height;
}

// Lookup by kind takes the first match; an unknown kind gives "Mixer".
TEST (UiNameTablesTest, ToolPanelsByKind)
{
    ASSERT_EQ (GetToolBoxInfos().size(), 13u);
    EXPECT_STREQ (FindToolBoxInfo (7).name, "Jazz");
    EXPECT_STREQ (FindToolBoxInfo (4).picture, "HeadTools24_png");
    EXPECT_STREQ (FindToolBoxInfo (12).name, "Mixer");

    // Rows in the symbol page's default order, with their cells and the
    // cell current at start.
    const int kinds[] = { 12, 0, 1, 2, 3, 8, 11, 10, 9, 4, 5, 7, 6 };
    const int cells[] = { 1, 36, 17, 36, 16, 21, 14, 9, 13, 45, 27, 13, 8 };
    for (size_t row = 0; row < 13; ++row)
    {
        EXPECT_EQ (GetToolBoxInfos()[row].kind, kinds[row]) << row;
        EXPECT_EQ (GetToolBoxInfos()[row].cells, cells[row]) << row;
        EXPECT_EQ (GetToolBoxInfos()[row].startCell, kinds[row] == 0 ? 3 : kinds[row] == 8 ? 5 : 0) << row;
    }

    for (const int kind : { -1, 13, 99 })
    {
        const auto info = FindToolBoxInfo (kind);
        EXPECT_EQ (info.kind, 12) << kind;
        EXPECT_STREQ (info.name, "Mixer") << kind;
        EXPECT_STREQ (info.picture, "BarlineTools24_png") << kind;
    }

    // Every kind's palette table is reached by a tool box, except the mixer's.
    for (int kind = 0; kind < NUM_PALETTE_KINDS; ++kind)
    {
        EXPECT_EQ (FindToolBoxInfo (kind).kind, kind);
        EXPECT_FALSE (GetPaletteItems (kind).empty()) << kind;
    }
    EXPECT_TRUE (GetPaletteItems (12).empty());
}

// Words and music-font names compare without regard to case.
TEST (UiNameTablesTest, WordsAndFontNamesIgnoreCase)
{
    EXPECT_EQ (GetExtractionWords().size(), 8u);
    EXPECT_EQ (GetPartsPanelTips().size(), 7u);
    EXPECT_STREQ (GetPartsPanelTips()[6], "Move part or instrument down");

    for (const char* text : { "solo", "Solo", "SOLO", "a4", "Divisi" })
        EXPECT_TRUE (IsExtractionWord (text)) << text;
    for (const char* text : { "soli", "a5", "", "solo " })
        EXPECT_FALSE (IsExtractionWord (text)) << text;

    for (const char* name : { "maestro", "HELSINKI", "CorvaneU", "corvane dodored" })
        EXPECT_TRUE (IsMusicFontName (name)) << name;
    for (const char* name : { "Bravura", "Arial", "Corvane " })
        EXPECT_FALSE (IsMusicFontName (name)) << name;

    EXPECT_STREQ (kTemplatesFolderName, "Templates");
}

// Names and codes by command id; an offset past a table gives an empty name
// and no code, even where the command block would allow it.
TEST (UiNameTablesTest, PaletteNamesAndCodesStayInTheirTables)
{
    const std::pair<int, const char*> names[] = {
        { 0x5000, "Double Whole Note" }, { 0x5001, "Whole Note" }, { 0x5019, "Natural" },
        { 0x5023, "Rhythmic Head" }, { 0x5024, "" }, { 0x502F, "" }, { 0x5063, "" },
        { 0x50C8, "Set to Duplet" }, { 0x50CF, "Set to Nontuplet" }, { 0x50D0, "" },
        { 0x5100, "Dotted Tie" }, { 0x5110, "Bracket" }, { 0x5111, "" }, { 0x5115, "" },
        { 0x5200, "Major Trill" }, { 0x520F, "Natural Accidental for Trill" }, { 0x5210, "" },
        { 0x5300, "Accent" }, { 0x5309, "Staccato" }, { 0x5310, "Natural Harmonic" }, { 0x5312, "Plus Sign" }, { 0x5323, "Heel to Toe Pedal" },
        { 0x5324, "" }, { 0x532F, "" }, { 0x5400, "" }, { 0x5600, "" },
        { 0x3600, "Expressions" }, { 0x3601, "Articulations" }, { 0x3602, "" }, { 0x2000, "" },
    };

    for (const auto& [id, name] : names)
        EXPECT_EQ (GetPaletteItemName (id), juce::String (name)) << std::hex << id;

    const std::pair<int, int> codes[] = {
        { 0x5200, 0 }, { 0x520D, 14 }, { 0x520E, 13 }, { 0x520F, 15 }, { 0x5210, -1 },
        { 0x5300, 16 }, { 0x530F, 52 }, { 0x5323, 48 }, { 0x5324, -1 }, { 0x53FF, -1 },
        { 0x5400, 70 }, { 0x540C, 82 }, { 0x540D, -1 },
        { 0x5000, -1 }, { 0x5100, -1 }, { 0x5500, -1 },
    };

    for (const auto& [id, code] : codes)
        EXPECT_EQ (GetPaletteSymbolCode (id), code) << std::hex << id;
}

// The row counts are fixed: readers index the tables by position.
TEST (UiNameTablesTest, PaletteTablesHaveTheirSizes)
{
    const size_t sizes[NUM_PALETTE_KINDS] = { 36, 17, 36, 16, 18, 27, 8, 13, 21, 13, 10, 14 };

    for (int kind = 0; kind < NUM_PALETTE_KINDS; ++kind)
        EXPECT_EQ (GetPaletteItems (kind).size(), sizes[kind]) << kind;

    EXPECT_STREQ (GetPaletteItems (0)[33].name, "Natural Caution");
    EXPECT_STREQ (GetPaletteItems (8)[0].name, "pianissississimo");
    EXPECT_STREQ (GetPaletteItems (11)[13].name, "Cross Staff Barlines");
}
