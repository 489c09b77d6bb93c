#pragma once

// A lyric line record as the older binary files carry it, for the tests of
// their lyric expansion.

#include "items/CLyricLine.h"
#include "support/RawItems.h"

#include <cstring>

namespace StoredLyricLine
{
    // One line: "Sun", "-", "shiné" in 8-bit text, "_" and two more
    // underscores; one font run of 14 points; four syllables.
    inline RawItems::TBytes SunShine()
    {
        const char text[] = "\x03Sun\x01-\x05shin\xE9\x01___";
        const int textLength = 16;
        const int length = CLyricLine::RECORD_LENGTH + textLength + 2 + 8 + 4 * 6;
        RawItems::TBytes bytes = RawItems::Record (LYRICLINE_OBJ, length, 0, 0);
        auto& line = reinterpret_cast<CLyricLine&> (bytes[0]);
        line.m_numSyllables = 4;
        line.m_textLength = textLength;
        std::memcpy (bytes.data() + CLyricLine::RECORD_LENGTH, text, textLength);
        std::uint8_t* table = bytes.data() + CLyricLine::RECORD_LENGTH + textLength;
        const std::int16_t runs = 1;
        std::memcpy (table, &runs, 2);
        TLyricRun run {};
        run.font.m_size = 14;
        std::memcpy (table + 2, &run, sizeof run);
        const std::int16_t positions[4] = { 0, 4, 6, 12 };
        for (int i = 0; i < 4; ++i)
        {
            TLyricSyllable syllable {};
            syllable.textPos = positions[i];
            std::memcpy (table + 10 + 6 * i, &syllable, sizeof syllable);
        }
        return bytes;
    }
}
