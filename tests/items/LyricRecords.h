#pragma once

// A lyric syllable's record for the tests that place syllables in track-bars.

#include "items/CLyric.h"
#include "support/RawItems.h"

namespace LyricRecords
{
    // A syllable at a clock and slot with its text, flags and verse, in a
    // font of size 10.
    inline RawItems::TBytes Syllable (int clock, int slot, const juce::String& text, std::uint8_t flags, int verse)
    {
        RawItems::TBytes bytes = RawItems::Record (LYRIC_OBJ, CLyric::LengthFor (text), clock, slot);
        auto& lyric = reinterpret_cast<CLyric&> (RawItems::Item (bytes));
        lyric.m_lyricFlags = flags;
        lyric.m_verse = static_cast<std::int16_t> (verse);
        lyric.m_font.m_size = 10;
        lyric.SetText (text);
        return bytes;
    }
}
