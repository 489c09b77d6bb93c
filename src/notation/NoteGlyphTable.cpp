/*
 * Stores fixed glyph codes and looks up the accidental ones by number.
 */
#include "notation/NoteGlyphTable.h"

const std::uint16_t gNoteGlyphTable[NUM_NOTE_GLYPHS] = {
    0,      0xE262, 0xE260, 0xE261, 0xE263, 0xE264, 0xF588, 0xF586, 0xF587, 0xF589, 0xF58A,
    1,      0xE4E2, 0xE4E3, 0xE4E4, 0xE4E5, 0xE4E6, 0xE4E7, 0xE4E8, 0xE4E9, 0xE4EA,
};

// Entries 1-7 of the table.
std::uint16_t GetAccidentalGlyph (int accidental)
{
    // Numbers outside 1 to 7, negatives included, give 0 without reading the table; 8 gives 0
    // although entry 8 is filled.
    return accidental >= 1 && accidental <= 7 ? gNoteGlyphTable[accidental] : 0;
}
