/*
 * Holds the placement and glyph data of the note marks and turns a mark code into its row. The
 * rows exist twice: a constant built-in table, and a mutable copy that GetSymbolMetrics hands out
 * and ResetMarkMetrics overwrites from the constant one. Codes have gaps while rows do not, so a
 * small group table translates between them. The guitar and old-symbol glyphs are read from the
 * constant table and therefore stay the same whatever is written into the copy.
 */
#include "render/MarkMetrics.h"

namespace
{
    // The built-in rows: glyph above, glyph below, placement, alignment,
    // staff rule, note gap, staff gap, ascent, descent.
    constexpr std::array<TMarkMetrics, NUM_MARK_METRICS> BUILT_IN_MARK_METRICS { {
        // 0-15: ornaments, fingerings and ornament accidentals.
        { 0xE566, 0xE566, 3, 3, 2, 100, 25, 150, 0 },
        { 0xE5FA, 0xE5FA, 3, 3, 2, 100, 25, 150, 0 },
        { 0xEAA9, 0xEAA9, 3, 3, 2, 50, 25, 75, 0 },
        { 0xE56C, 0xE56C, 3, 3, 2, 100, 25, 100, 0 },
        { 0xE56D, 0xE56D, 3, 3, 2, 100, 25, 100, 0 },
        { 0xE56E, 0xE56E, 3, 3, 2, 100, 25, 100, 0 },
        { 0xE567, 0xE567, 3, 3, 2, 50, 25, 100, 0 },
        { 0xE880, 0xE880, 3, 3, 0, 50, 25, 108, 0 },
        { 0xE881, 0xE881, 3, 3, 0, 50, 25, 108, 0 },
        { 0xE882, 0xE882, 3, 3, 0, 50, 25, 108, 0 },
        { 0xE883, 0xE883, 3, 3, 0, 50, 25, 108, 0 },
        { 0xE884, 0xE884, 3, 3, 0, 50, 25, 108, 0 },
        { 0xE885, 0xE885, 3, 3, 0, 50, 25, 108, 0 },
        { 0xEA64, 0xEA64, 3, 3, 2, 50, 25, 125, 25 },
        { 0xEA66, 0xEA66, 3, 3, 2, 50, 25, 100, 100 },
        { 0xEA65, 0xEA65, 3, 3, 2, 50, 25, 100, 100 },
        // 16-52: articulations, bowings, tremolos, harmonics, fermatas, pedal marks.
        { 0xE4A0, 0xE4A1, 1, 3, 2, 50, 25, 100, 0 },
        { 0xE4B0, 0xE4B1, 1, 4, 2, 50, 25, 132, 0 },
        { 0xE4B4, 0xE4B4, 1, 3, 2, 50, 25, 132, 0 },
        { 0xE4AC, 0xE4AD, 3, 4, 2, 50, 25, 100, 0 },
        { 0xE4AE, 0xE4AF, 3, 4, 2, 50, 25, 150, 0 },
        { 0xE4AC, 0xE4AC, 3, 4, 2, 50, 25, 150, 0 },
        { 0xE4B2, 0xE4B3, 1, 4, 2, 50, 25, 75, 0 },
        { 0xE4A6, 0xE4A7, 1, 4, 2, 50, 25, 100, 0 },
        { 0xE4A8, 0xE4A9, 1, 3, 2, 50, 25, 100, 0 },
        { 0xE4A2, 0xE4A2, 1, 4, 1, 50, 25, 36, 0 },
        { 0xE4A4, 0xE4A4, 1, 3, 1, 50, 25, 12, 0 },
        { 0xE612, 0xE613, 3, 3, 2, 50, 25, 170, 0 },
        { 0xE610, 0xE611, 3, 3, 2, 50, 25, 120, 0 },
        { 0xE613, 0xE613, 4, 3, 2, 50, 25, 170, 0 },
        { 0xE611, 0xE611, 4, 3, 2, 50, 25, 120, 0 },
        { 0xEAAA, 0xEAAA, 0, 0, 0, 100, 100, 175, 0 },
        { 0xE220, 0xE220, 2, 4, 0, 100, 100, 25, 25 },
        { 0xE221, 0xE221, 2, 4, 0, 100, 100, 38, 38 },
        { 0xE222, 0xE222, 2, 4, 0, 100, 100, 60, 60 },
        { 0xE223, 0xE223, 2, 4, 0, 100, 100, 72, 72 },
        { 0xE614, 0xE614, 1, 4, 2, 50, 25, 60, 0 },
        { 0xE93C, 0xE93C, 1, 4, 2, 50, 50, 24, 24 },
        { 0xE582, 0xE582, 1, 3, 2, 50, 50, 100, 0 },
        { 0xE4C0, 0xE4C1, 3, 3, 2, 50, 25, 125, 0 },
        { 0xE4C1, 0xE4C1, 4, 3, 2, 50, 25, 125, 0 },
        { 0xE650, 0xE650, 4, 3, 2, 50, 25, 200, 0 },
        { 0xE655, 0xE655, 4, 3, 2, 50, 25, 150, 0 },
        { 0xE4CE, 0xE4CE, 3, 3, 2, 50, 25, 50, 100 },
        { 0xE4D1, 0xE4D1, 3, 3, 2, 50, 25, 200, 0 },
        { 0xE665, 0xE665, 4, 3, 2, 50, 25, 175, 0 },
        { 0xE661, 0xE661, 4, 3, 2, 50, 25, 175, 0 },
        { 0xE675, 0xE675, 4, 3, 2, 50, 25, 275, 0 },
        { 0xE674, 0xE674, 4, 3, 2, 50, 25, 275, 0 },
        { 0xE4B2, 0xE4B3, 1, 3, 1, 50, 25, 75, 0 },
        { 0xE27A, 0xE27A, 3, 4, 2, 50, 25, 125, 25 },
        { 0xE27B, 0xE27B, 3, 4, 2, 50, 25, 125, 25 },
        { 0xE631, 0xE631, 3, 3, 2, 50, 25, 100, 0 },
        // 70-82: jazz and brass marks, the wave line.
        { 0xE5E0, 0xE5E0, 0, 2, 0, 50, 0, 125, 0 },
        { 0xE5D0, 0xE5D0, 1, 2, 0, 50, 0, 125, 0 },
        { 0xE5D1, 0xE5D1, 1, 2, 1, 50, 0, 150, 0 },
        { 0xE5EC, 0xE5EC, 1, 2, 1, 50, 0, 150, 0 },
        { 0xE5D4, 0xE5D4, 0, 1, 1, 50, 0, 125, 0 },
        { 0xE5D7, 0xE5D7, 1, 1, 1, 50, 0, 125, 0 },
        { 0xE5DA, 0xE5DA, 1, 1, 1, 50, 0, 150, 0 },
        { 0xE5DD, 0xE5DD, 1, 1, 1, 50, 0, 156, 0 },
        { 0xE5E1, 0xE5E1, 3, 3, 0, 50, 25, 50, 0 },
        { 0xE5E2, 0xE5E2, 3, 3, 0, 50, 25, 50, 0 },
        { 0xE5E3, 0xE5E3, 3, 3, 0, 50, 25, 75, 0 },
        { 0xE5E4, 0xE5E4, 3, 3, 0, 50, 25, 50, 50 },
        { 0xEAB4, 0xEAB4, 3, 3, 2, 50, 25, 50, 50 },
        // 100-115: fingering symbols and string numbers.
        { 0xED17, 0xED17, 1, 0, 0, 50, 0, 100, 0 },
        { 0xED19, 0xED19, 1, 0, 0, 50, 0, 100, 0 },
        { 0xED1A, 0xED1A, 1, 0, 0, 50, 0, 100, 0 },
        { 0xED1B, 0xED1B, 1, 0, 0, 50, 0, 100, 0 },
        { 0xED1C, 0xED1C, 1, 0, 0, 50, 0, 100, 0 },
        { 0xED24, 0xED24, 1, 0, 0, 50, 0, 100, 0 },
        { 0xED25, 0xED25, 1, 0, 0, 50, 0, 100, 0 },
        { 0xED26, 0xED26, 1, 0, 0, 50, 0, 100, 0 },
        { 0xE834, 0xE834, 3, 3, 2, 50, 0, 200, 0 },
        { 0xE835, 0xE835, 3, 3, 2, 50, 0, 200, 0 },
        { 0xE836, 0xE836, 3, 3, 2, 50, 0, 200, 0 },
        { 0xE837, 0xE837, 3, 3, 2, 50, 0, 200, 0 },
        { 0xE838, 0xE838, 3, 3, 2, 50, 0, 200, 0 },
        { 0xE839, 0xE839, 3, 3, 2, 50, 0, 200, 0 },
        { 0xE83A, 0xE83A, 3, 3, 2, 50, 0, 200, 0 },
        { 0xE83B, 0xE83B, 3, 3, 2, 50, 0, 200, 0 },
        // 250-253: the mark record draws its own glyph; 251 placed like 250,
        // 252 like 253.
        { 0, 0, 3, 3, 0, 100, 25, 100, 0 },
        { 0, 0, 3, 3, 0, 100, 25, 100, 0 },
        { 0, 0, 2, 4, 0, 100, 0, 100, 0 },
        { 0, 0, 2, 4, 0, 100, 0, 100, 0 },
    } };

    // A group of codes with rows: its first and last code and the index of
    // its first row.
    struct TMarkGroup
    {
        // Both ends are inclusive, so a group owns last - first + 1 consecutive rows.
        int first;
        int last;
        int row;
    };

    // Each row start is the sum of the group sizes before it: 16 rows, then 37 make 53, 13 more
    // make 66, 16 more make 82, and the last 4 end at 86, which is NUM_MARK_METRICS. Adding a row
    // to one group shifts the start of every later group.
    constexpr TMarkGroup MARK_GROUPS[] = {
        { 0, 15, 0 }, { 16, 52, 16 }, { 70, 82, 53 }, { 100, 115, 66 }, { 250, 253, 82 },
    };

    // Must equal the row start of the group 100-115 above, because the glyph lookups below index
    // the table directly instead of going through the groups.
    constexpr int FIRST_FINGERING_ROW = 66;

    // The glyphs of the fingering rows 100-107.
    constexpr std::array<std::uint16_t, 8> OldSymbolGlyphs()
    {
        std::array<std::uint16_t, 8> glyphs {};
        // Covers only the first 8 of the 16 rows in the group, 66 to 73. Their code points, 0xED17
        // to 0xED26, fit in 16 bits, so the cast loses nothing.
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            glyphs[i] = static_cast<std::uint16_t> (BUILT_IN_MARK_METRICS[FIRST_FINGERING_ROW + i].glyphAbove);
        return glyphs;
    }
}

// constinit demands initialisation at compile time, so the rows are already filled when start-up
// code in another source file reads them.
constinit std::array<TMarkMetrics, NUM_MARK_METRICS> gMarkMetrics = BUILT_IN_MARK_METRICS;

// Computed from the constant rows, so the order here follows the fingering rows: reordering those
// changes which glyph each index gives.
constinit const std::array<std::uint16_t, 8> gOldSymbolGlyphs = OldSymbolGlyphs();

// The row of the group that holds the code; none between or past the groups.
TMarkMetrics* GetSymbolMetrics (int code)
{
    // Code 75 falls in 70-82 and gives row 53 + 75 - 70 = 58; code 60 lies in no group. The
    // pointer leads into the mutable table, so a write through it changes the mark for every later
    // lookup until the reset.
    for (const auto& group : MARK_GROUPS)
        if (code >= group.first && code <= group.last)
            return &gMarkMetrics[static_cast<std::size_t> (group.row + code - group.first)];
    return nullptr;
}

// The built-in rows again.
void ResetMarkMetrics()
{
    // The copy is made in place, so pointers obtained from GetSymbolMetrics stay valid and see the
    // built-in values afterwards.
    gMarkMetrics = BUILT_IN_MARK_METRICS;
}

// The built-in row, so the articulation settings cannot change it.
std::uint16_t GetGuitarGlyph (int item)
{
    // The upper bound keeps the index within the group: item 15 reads row 81, while row 82 already
    // belongs to the codes from 250 on.
    if (item < 0 || item >= NUM_GUITAR_MARKS)
        return 0;
    // Item 3 reads row 69 and gives 0xED1B; item 8 reads row 74 and gives 0xE834. Above and below
    // hold the same glyph in these rows, so either field would do.
    return static_cast<std::uint16_t> (BUILT_IN_MARK_METRICS[FIRST_FINGERING_ROW + item].glyphAbove);
}
