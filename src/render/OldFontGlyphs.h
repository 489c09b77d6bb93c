#pragma once

#include <array>
#include <cstdint>

// The music-font code point that replaces each character 0-255 of the old
// symbol font (older files store marks and symbols as such characters). The
// low 16 bits are the code point; characters 0-32 keep their own code and 0
// means there is no glyph.
extern const std::array<std::uint32_t, 256> gOldFontGlyphs;

// The replacement of an old-font character; 0 for a value past the table.
std::uint16_t GetOldFontGlyph (int character);
