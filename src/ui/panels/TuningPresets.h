#pragma once

// The string-tuning presets of the inspector's Tuning page, read from the
// program's one tuning table (gTuningTable): 29 presets, and a thirtieth
// slot that stays empty (no name, no strings).

#include <juce_core/juce_core.h>

#include <cstdint>

struct CTrack;

// The number of presets: 29.
int GetTuningCount();
// The preset's name for 0-28; empty for slot 29 and any other index.
juce::String GetTuningName (int index);
// The preset's number of strings for 0-28; 0 otherwise.
int GetTuningStrings (int index);
// The preset's open pitches into the first entries (as many as it has
// strings); the other entries, and every entry for an index outside 0-28,
// are left as they are.
void GetTuningPitches (std::uint8_t pitches[8], int index);
// The first preset whose number of strings is the track's and whose
// pitches are the track's on every string below that number; -1 when none.
int FindTuningPreset (const CTrack& track);
