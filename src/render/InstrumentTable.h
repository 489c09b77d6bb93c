#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// One built-in instrument: what the instrument library, the track pictures
// and the importers know of it. The row index is what they store, so the
// order of the rows is part of the data.
struct TInstrumentEntry
{
    const char* name;       // display name; not unique ("Organ", "Strings", ...)
    const char* picture;    // name of a built-in picture; shared by several rows
    std::int32_t family;    // 0 woodwinds, 1 brass, 2 bowed strings, 3 percussion, 5 keyboards, organs,
                            // harp and mallets, 6 guitars and basses, 7 voices, 8 folk and world,
                            // 9 synthesizers, 10 sound effects; 4 is not used
    std::int16_t clef;      // default clef code: 0 treble, 1 bass, 3 tenor, 11 percussion
    std::int16_t program;   // General MIDI program 0-127 (zero-based); -1 for a single percussion sound
    const char* soundId;    // MusicXML instrument-sound value, as stored (misspellings included)
    std::int32_t drumKey;   // General MIDI percussion key 35-81; 0 for generic percussion; -1 when pitched
};

constexpr int NUM_INSTRUMENTS = 196;

// Rows 0-138 are the melodic sounds (every General MIDI program at least
// once), 139-185 the percussion keys 35-81 in key order, 186-195 generic
// percussion.
constexpr int FIRST_DRUM_KEY_ROW = 139;
constexpr int FIRST_GENERIC_PERCUSSION_ROW = 186;

// The built-in instruments, indexed 0-195.
extern const std::array<TInstrumentEntry, NUM_INSTRUMENTS> gInstrumentTable;

// The display name of a row; empty for an index outside 0-195.
juce::String GetInstrumentName (int index);

// The picture name of a row; empty for an index outside 0-195.
juce::String GetInstrumentPicture (int index);
