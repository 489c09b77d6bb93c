#include "music/NoteGlyphTable.h"

const std::uint16_t gNoteGlyphTable[NUM_NOTE_GLYPHS] = {
    0,      0xE262, 0xE260, 0xE261, 0xE263, 0xE264, 0xF588, 0xF586, 0xF587, 0xF589, 0xF58A,
    1,      0xE4E2, 0xE4E3, 0xE4E4, 0xE4E5, 0xE4E6, 0xE4E7, 0xE4E8, 0xE4E9, 0xE4EA,
};

// Entries 1-7 of the table.
std::uint16_t GetAccidentalGlyph (int accidental)
{
    return accidental >= 1 && accidental <= 7 ? gNoteGlyphTable[accidental] : 0;
}

// Filled and open forms of the head shapes 0-17 (the drum map's shapes).
const std::uint16_t gHeadShapeGlyphs[NUM_HEAD_SHAPES][2] = {
    { 0xE0A4, 0xE0A3 }, { 0xE0A4, 0xE0A3 }, { 0xE100, 0xE104 }, { 0xE101, 0xE103 }, { 0xE0A9, 0xE0B3 },
    { 0xE0CF, 0xE0D1 }, { 0xE0D0, 0xE0D2 }, { 0xE115, 0xE115 }, { 0xE263, 0xE0AB }, { 0xE0BE, 0xE0BD },
    { 0xE0DD, 0xE0DD }, { 0xE0BE, 0xE0BD }, { 0xE0CB, 0xE0CA }, { 0xE0DB, 0xE0DD }, { 0xE0C9, 0xE0C8 },
    { 0xE0A4, 0xE0A3 }, { 0xE0B9, 0xE0B8 }, { 0xE0CD, 0xE0CC },
};

// A row of the shape table; 0 outside it.
std::uint16_t GetHeadShapeGlyph (int shape, bool open)
{
    if (shape < 0 || shape >= NUM_HEAD_SHAPES)
        return 0;
    return gHeadShapeGlyphs[shape][open ? 1 : 0];
}
