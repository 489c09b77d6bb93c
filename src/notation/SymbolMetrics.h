#pragma once

#include <cstdint>

// The metric row of a note-mark code: which music glyphs it draws and how it
// is placed around its note. Extents, gaps and clearances are hundredths of
// a staff space (one staff step is 50).
struct TSymbolMetrics
{
    std::uint16_t above = 0;     // glyph drawn above the note (code point)
    std::uint16_t below = 0;     // glyph drawn below the note
    std::uint8_t placement = 0;  // 0 and 4 below, 1 opposite the stem, 2 on the stem, 3 above
    std::uint8_t alignment = 0;  // 0/2 ends at the note's x, 1 right of the head, 3 centred on the head,
                                 // 4 centred on the head or on the stem on the stem's side
    std::uint8_t avoidance = 0;  // 0 none, 1 kept inside the staff in a space, 2 always outside
    std::int16_t gap = 0;        // outside gap
    std::int16_t clearance = 0;  // outside clearance
    std::int16_t upper = 0;      // upper extent
    std::int16_t lower = 0;      // lower extent
};

// The metric row of a mark code; codes that are not marks (53-69, 83-99,
// 116-249 except 240, 251-255) answer an all-zero row.
const TSymbolMetrics& GetSymbolMetrics (int code);

// Whether the code has a metric row of its own.
bool IsMarkCode (int code);

// The eight music-font symbols that old files stored as code 240, in the
// order of their codes 100-107.
extern const std::uint16_t gOldSymbolGlyphs[8];
