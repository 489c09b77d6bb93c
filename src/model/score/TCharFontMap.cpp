/*
 * Fills a character font map with the music font's defaults or from a chunk of an older score
 * file. The reader writes into the map in place and stops at the chunk's end, so entries it never
 * reaches stay as they were. Init therefore has to run before the read, not after it.
 */
#include "model/score/TCharFontMap.h"

#include "model/items/CBinStream.h"
#include "render/FontTable.h"

namespace
{
    constexpr std::uint32_t FONT_MAP_TAG = CBinStream::MakeTag ('F', 'M', 'A', 'P');
}

// Clears the map and gives it the music font.
void TCharFontMap::Init()
{
    *this = {};
    // Set after the clearing above, which would wipe them.
    m_fontId = gMusicFont.m_id;
    m_fontSize = gMusicFont.m_size;
}

// The header, then the 256 entries with their offsets rescaled.
void ReadFontMapChunk (TCharFontMap& map, CBinStream& stream)
{
    if (stream.OpenChunk (FONT_MAP_TAG) <= 0)
    {
        stream.EndChunk();
        return;
    }

    stream.ReadShort (map.m_fontId);
    stream.ReadShort (map.m_fontSize);
    std::int16_t low = 0;
    if (! stream.IsChunkExhausted())
    {
        stream.ReadShort (low);
        // The cast to unsigned keeps a negative low half from spreading into the high one: -1 adds
        // 0x0000FFFF, not 0xFFFFFFFF.
        map.m_value = static_cast<std::int32_t> ((static_cast<std::uint32_t> (map.m_value) & 0xFFFF0000u)
                                                 | static_cast<std::uint16_t> (low));
    }

    for (TCharFontMap::TEntry& entry : map.m_entries)
    {
        if (stream.IsChunkExhausted())
            break;
        stream.ReadByte (entry.m_inUse);
        stream.ReadByte (entry.m_size);
        std::int16_t character = static_cast<std::int16_t> (entry.m_char);
        stream.ReadShort (character);
        entry.m_char = static_cast<std::uint16_t> (character);
        stream.ReadShort (entry.m_fontId);
        // An offset the chunk lacks keeps its value unscaled.
        if (! stream.IsChunkExhausted())
        {
            std::int16_t x = 0;
            stream.ReadShort (x);
            // For example, a stored 7 becomes 3500 / 120, truncated to 29.
            entry.m_xOffset = CBinStream::ScaleOldCoord (x);
        }
        if (! stream.IsChunkExhausted())
        {
            std::int16_t y = 0;
            stream.ReadShort (y);
            entry.m_yOffset = CBinStream::ScaleOldCoord (y);
        }
    }
    stream.EndChunk();
}
