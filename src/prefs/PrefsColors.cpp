#include "prefs/PrefsColors.h"

// Restores the start values of the colour settings.
void ResetPrefsColors()
{
    const TPrefs start {};
    gSelectionColor = start.m_selectionColor;
    gHiddenColor = start.m_hiddenColor;
    for (int i = 0; i < 8; ++i)
        gVoiceColors[i] = start.m_voiceColors[i];
}
