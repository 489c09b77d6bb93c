#pragma once

// The string tunings of chord frames: per tuning its name, its number of
// strings and the MIDI pitch of each open string, first string first. A
// frame's tuning byte is an index into this table; the chord library
// adds the pitches its factory file gives.

#include <cstdint>
#include <vector>

struct TChordTuning
{
    static constexpr int MAX_STRINGS = 16;
    static constexpr int NAME_BYTES = 32;

    std::uint8_t numStrings = 0;
    std::uint8_t pitches[MAX_STRINGS] = {};   // MIDI pitches, first (highest drawn right) string first
    char name[NAME_BYTES] = {};                // UTF-8, terminated
};

// The built-in tunings (guitar first), in the order the library files index them.
extern std::vector<TChordTuning> gChordTunings;

// The tuning of an index; null outside the table.
const TChordTuning* GetChordTuning (int index);

// Brings the table back to the built-in tunings.
void ResetChordTunings();
