#pragma once

#include <cstdint>
#include <span>
#include <type_traits>

// One entry of a score's font map: draws a music symbol from another font, as
// another character, at another size and with an offset.
#pragma pack(push, 1)
struct TFontMapEntry
{
    std::int16_t m_symbol = 0;    // music code point mapped; 0 = empty (or disabled) entry
    std::uint16_t m_fontId = 0;   // font id to draw with (index into gFontNames)
    std::uint16_t m_size = 0;     // points at the default music size (gMusicFont.m_size)
    std::uint16_t m_char = 0;     // code point drawn instead
    std::int16_t m_xOffset = 0;   // in 1/96 of the font height, positive right
    std::int16_t m_yOffset = 0;   // in 1/96 of the font height, positive up
};
#pragma pack(pop)

static_assert (sizeof (TFontMapEntry) == 12);
static_assert (std::is_trivially_copyable_v<TFontMapEntry>);

// The current score's font map: the score points this at its entries when it
// becomes current and empties it when it is destroyed. The artist reads the
// entries and disables (in place) those whose font is not installed.
extern std::span<TFontMapEntry> gFontMap;
