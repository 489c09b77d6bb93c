#pragma once

// The colour settings of the preferences that item drawing reads: palette
// colour numbers (0-143) of selected items, hidden items and each voice.

#include <cstdint>

// Palette number of selected items (1 at start).
extern std::uint8_t gSelectionColor;
// Palette number of hidden items drawn while hidden items are shown (12 at start).
extern std::uint8_t gHiddenColor;
// Palette number of each voice 0-7.
extern std::uint8_t gVoiceColors[8];

// Brings the colour settings back to their start values.
void ResetPrefsColors();
