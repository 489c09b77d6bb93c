#include "prefs/PrefsColors.h"

std::uint8_t gSelectionColor = 1;
std::uint8_t gHiddenColor = 12;
std::uint8_t gVoiceColors[8] = { 0, 5, 60, 66, 85, 95, 6, 72 };

// Restores the start values of the colour settings.
void ResetPrefsColors()
{
    static constexpr std::uint8_t VOICE_COLORS[8] = { 0, 5, 60, 66, 85, 95, 6, 72 };
    gSelectionColor = 1;
    gHiddenColor = 12;
    for (int i = 0; i < 8; ++i)
        gVoiceColors[i] = VOICE_COLORS[i];
}
