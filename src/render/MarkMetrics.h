#pragma once

#include <array>
#include <cstdint>

// The metric row of a note-mark code: which music glyphs it draws and how it
// is placed around its note. Gaps and extents are in staff length units
// (hundredths of a staff space; one staff step is 50), scaled by the staff.
struct TMarkMetrics
{
    std::int32_t glyphAbove = 0;   // code point drawn when the mark is above the note
    std::int32_t glyphBelow = 0;   // code point drawn when it is below
    std::int32_t placement = 0;    // 1 note side, 2 stem side, 3 above the note, 4 below it, 0 none
    std::int32_t hAlign = 0;       // 0 left of the note, 1 right of it, 3 note centre, 4 stem centre on the
                                   // stem side; 2 (rows 70 and 71) ends at the note's x like 0
    std::int32_t staffRule = 0;    // 2 outside the staff, 1 avoid staff lines, 0 neither
    std::int32_t noteGap = 0;      // space away from the note or stem
    std::int32_t staffGap = 0;     // space away from the staff
    std::int32_t ascent = 0;       // extent of the glyph above its origin
    std::int32_t descent = 0;      // extent below its origin
};

// The mark codes that have rows, in five groups: ornaments 0-15,
// articulations 16-52, jazz marks 70-82, fingerings and string numbers
// 100-115, and 250-253 (whose glyph the mark record supplies).
constexpr int NUM_MARK_METRICS = 86;

// The rows, group after group. Mutable: the articulation settings panel
// writes placements and gaps into them; ResetMarkMetrics brings them back.
extern std::array<TMarkMetrics, NUM_MARK_METRICS> gMarkMetrics;

// The row of a mark code; null for a code outside the five groups (codes
// come from files: a caller skips a mark without a row).
TMarkMetrics* GetSymbolMetrics (int code);

// The Guitar palette's items 0-15 (the right-hand fingers, tap, hammer,
// pluck and the string numbers 1-8) are the mark codes 100-115 in order.
constexpr int FIRST_GUITAR_MARK = 100;
constexpr int NUM_GUITAR_MARKS = 16;

// The glyph a Guitar palette item puts on the page as a free symbol: its
// mark row's glyph; 0 for an item past the marks (the bends and barres).
std::uint16_t GetGuitarGlyph (int item);

// Every row back to its built-in values.
void ResetMarkMetrics();

// The music-font symbols that old files stored as mark code 240 with a
// symbol of their own, in the order of the fingering rows 100-107.
extern const std::array<std::uint16_t, 8> gOldSymbolGlyphs;
