#pragma once

#include <cstdint>
#include <type_traits>

// The 6-byte font record that items, score settings, styles and the artist
// keep. It lies inside item records, so its layout is fixed.
#pragma pack(push, 1)
struct TFontInfo
{
    std::int16_t m_id = 0;      // font id: index into gFontNames (FontTable.h); outside the list = fallback font
    std::int16_t m_size = 0;    // size in points (drawn with a framework height of 1.3 x size)
    std::uint8_t m_style = 0;   // style bits: 1 bold, 2 italic (0 regular, 3 bold italic)
    std::uint8_t m_spare = 0;   // not used; kept as read

    // Takes another font's id, style and size; a size of 0 keeps this
    // one's size (how a change of font set reaches items).
    void Take (const TFontInfo& font)
    {
        const std::int16_t size = font.m_size != 0 ? font.m_size : m_size;
        *this = font;
        m_size = size;
    }
};
#pragma pack(pop)

static_assert (sizeof (TFontInfo) == 6);
static_assert (std::is_trivially_copyable_v<TFontInfo>);
