#pragma once

#include <array>
#include <cstddef>

// An age-ordered list of voice indexes, oldest first. Removing an entry
// shifts the later ones down; appending to a full list does nothing.
struct MSynVoiceList
{
    static constexpr int kMaxVoices = 256;

    int count = 0;
    int capacity = 0;
    std::array<int, kMaxVoices> index {};

    // Appends a voice; 30 when the list is full.
    int Append (int voice)
    {
        if (count >= capacity || count >= kMaxVoices)
            return 30;

        index[static_cast<std::size_t> (count++)] = voice;
        return 0;
    }

    // Removes the entry at position; 31 when there is none.
    int RemoveAt (int position)
    {
        if (position < 0 || position >= count)
            return 31;

        for (int i = position; i + 1 < count; ++i)
            index[static_cast<std::size_t> (i)] = index[static_cast<std::size_t> (i + 1)];

        index[static_cast<std::size_t> (--count)] = -1;
        return 0;
    }

    int At (int position) const { return index[static_cast<std::size_t> (position)]; }
};
