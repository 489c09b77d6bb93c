#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

class CBinStream;

// The character font map of an older binary score file: for each of the 256
// character codes of the old music font, whether it is drawn from another
// font and how. Filled only from the file's "FMAP" chunk; the binary score
// reader turns the entries in use into the score's font map.
#pragma pack(push, 1)
struct TCharFontMap
{
    struct TEntry
    {
        std::uint8_t m_inUse = 0;     // 0: the code is not mapped
        std::uint8_t m_size = 0;      // points
        std::uint16_t m_char = 0;     // character drawn instead
        std::int16_t m_fontId = 0;    // font id of the file (its font table)
        std::int16_t m_xOffset = 0;   // score units (already scaled from the old units)
        std::int16_t m_yOffset = 0;
    };

    static constexpr int NUM_CODES = 256;

    std::int16_t m_fontId = 0;        // the map's own font
    std::int16_t m_fontSize = 0;
    std::int32_t m_value = 0;         // only its low half is stored in the file
    TEntry m_entries[NUM_CODES] = {};

    // The state a new score starts with: the music font's id and size, the
    // rest cleared.
    void Init();
};
#pragma pack(pop)

static_assert (sizeof (TCharFontMap::TEntry) == 10);
static_assert (sizeof (TCharFontMap) == 8 + 256 * 10);
static_assert (offsetof (TCharFontMap, m_entries) == 8);
static_assert (std::is_trivially_copyable_v<TCharFontMap>);

// Reads the "FMAP" chunk into the map: the font id, the font size, the low
// half of the value, then 256 entries whose offsets are rescaled from the old
// units (x 5 x 100 / 120, truncated). Fields the chunk lacks keep their values.
void ReadFontMapChunk (TCharFontMap& map, CBinStream& stream);
