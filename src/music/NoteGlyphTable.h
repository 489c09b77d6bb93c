#pragma once

#include <cstdint>

// The filled notehead of quarters and shorter values.
constexpr std::uint16_t GLYPH_BLACK_NOTEHEAD = 0xE0A4;

// The music-font code points of the note symbols by symbol index: 0 none,
// 1-7 the accidentals by kind (sharp, flat, natural, double sharp, double
// flat and two further signs), 8-10 bracketed signs, 11 a placeholder
// (not a glyph), 12-20 the rests from the double whole down. Entries below
// U+E000 are not glyphs.
constexpr int NUM_NOTE_GLYPHS = 21;
extern const std::uint16_t gNoteGlyphTable[NUM_NOTE_GLYPHS];

// The glyph of an accidental kind 1-7; 0 for none or a kind outside the table.
std::uint16_t GetAccidentalGlyph (int accidental);

// The head shapes a head type 0-17 names (the shapes of the drum map): the
// filled form for quarters and shorter, the open form for halves and longer.
constexpr int NUM_HEAD_SHAPES = 18;
extern const std::uint16_t gHeadShapeGlyphs[NUM_HEAD_SHAPES][2];

// The glyph of a head shape, filled or open; 0 outside the table.
std::uint16_t GetHeadShapeGlyph (int shape, bool open);
