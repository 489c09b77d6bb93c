#pragma once

// The colour settings of the preferences that item drawing reads: palette
// colour numbers (0-143) of selected items, hidden items and each voice.
// They are the preferences record's own fields under the names drawing uses.

#include "prefs/TPrefs.h"

#include <cstdint>

// Palette number of selected items (1 at start).
inline std::uint8_t& gSelectionColor = gPrefs.m_selectionColor;
// Palette number of hidden items drawn while hidden items are shown (12 at start).
inline std::uint8_t& gHiddenColor = gPrefs.m_hiddenColor;
// Palette number of each voice 0-7.
inline std::uint8_t (&gVoiceColors)[8] = gPrefs.m_voiceColors;

// Brings the colour settings back to their start values.
void ResetPrefsColors();
