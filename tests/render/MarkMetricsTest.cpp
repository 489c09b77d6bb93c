// The mark metric rows: the telling rows of each group, the codes between
// and past the groups that have none, and the rows written by the
// articulation settings coming back with the program's reset.

#include "app/ProgramGlobals.h"
#include "render/MarkMetrics.h"

#include <gtest/gtest.h>

#include <array>

// All nine fields of the rows that tell each group apart.
TEST (MarkMetricsTest, TellingRows)
{
    const struct
    {
        int code;
        std::array<int, 9> fields;
    } cases[] = {
        { 0, { 0xE566, 0xE566, 3, 3, 2, 100, 25, 150, 0 } },
        { 13, { 0xEA64, 0xEA64, 3, 3, 2, 50, 25, 125, 25 } },
        { 16, { 0xE4A0, 0xE4A1, 1, 3, 2, 50, 25, 100, 0 } },
        { 25, { 0xE4A2, 0xE4A2, 1, 4, 1, 50, 25, 36, 0 } },
        { 26, { 0xE4A4, 0xE4A4, 1, 3, 1, 50, 25, 12, 0 } },
        { 31, { 0xEAAA, 0xEAAA, 0, 0, 0, 100, 100, 175, 0 } },
        { 32, { 0xE220, 0xE220, 2, 4, 0, 100, 100, 25, 25 } },
        { 35, { 0xE223, 0xE223, 2, 4, 0, 100, 100, 72, 72 } },
        { 39, { 0xE4C0, 0xE4C1, 3, 3, 2, 50, 25, 125, 0 } },
        { 41, { 0xE650, 0xE650, 4, 3, 2, 50, 25, 200, 0 } },
        { 47, { 0xE675, 0xE675, 4, 3, 2, 50, 25, 275, 0 } },
        { 52, { 0xE631, 0xE631, 3, 3, 2, 50, 25, 100, 0 } },
        { 70, { 0xE5E0, 0xE5E0, 0, 2, 0, 50, 0, 125, 0 } },
        { 74, { 0xE5D4, 0xE5D4, 0, 1, 1, 50, 0, 125, 0 } },
        { 82, { 0xEAB4, 0xEAB4, 3, 3, 2, 50, 25, 50, 50 } },
        { 100, { 0xED17, 0xED17, 1, 0, 0, 50, 0, 100, 0 } },
        { 108, { 0xE834, 0xE834, 3, 3, 2, 50, 0, 200, 0 } },
        { 115, { 0xE83B, 0xE83B, 3, 3, 2, 50, 0, 200, 0 } },
        { 250, { 0, 0, 3, 3, 0, 100, 25, 100, 0 } },
        { 253, { 0, 0, 2, 4, 0, 100, 0, 100, 0 } },
    };
    for (const auto& c : cases)
    {
        const TMarkMetrics* m = GetSymbolMetrics (c.code);
        ASSERT_NE (m, nullptr) << c.code;
        const std::array<int, 9> fields { m->glyphAbove, m->glyphBelow, m->placement, m->hAlign, m->staffRule,
                                          m->noteGap,    m->staffGap,   m->ascent,    m->descent };
        EXPECT_EQ (fields, c.fields) << c.code;
    }
}

// Codes outside the five groups, as files may hold them, have no row; the
// rows of the groups are the 86 of the table.
TEST (MarkMetricsTest, CodesOutsideTheGroupsHaveNoRow)
{
    for (int code : { -1, 53, 60, 69, 83, 90, 99, 116, 200, 249, 254, 255, 1006, 100000 })
        EXPECT_EQ (GetSymbolMetrics (code), nullptr) << code;

    int rows = 0;
    for (int code = 0; code < 256; ++code)
        if (const TMarkMetrics* m = GetSymbolMetrics (code))
        {
            ++rows;
            EXPECT_GE (m, gMarkMetrics.data());
            EXPECT_LT (m, gMarkMetrics.data() + gMarkMetrics.size());
        }
    EXPECT_EQ (rows, NUM_MARK_METRICS);
}

// The symbols old files stored as code 240 are the glyphs of rows 100-107.
TEST (MarkMetricsTest, OldSymbolsAreTheFingeringGlyphs)
{
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (gOldSymbolGlyphs[static_cast<std::size_t> (i)], GetSymbolMetrics (100 + i)->glyphAbove) << i;
}

// A row the articulation settings changed is read back changed by every
// caller, and is built in again after the program's reset.
TEST (MarkMetricsTest, WrittenRowsComeBackWithTheReset)
{
    GetSymbolMetrics (25)->placement = 3;
    GetSymbolMetrics (25)->noteGap = 80;
    EXPECT_EQ (gMarkMetrics[25].placement, 3);
    ResetProgramGlobals();
    EXPECT_EQ (GetSymbolMetrics (25)->placement, 1);
    EXPECT_EQ (GetSymbolMetrics (25)->noteGap, 50);
}
