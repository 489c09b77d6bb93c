#pragma once

#include <juce_core/juce_core.h>

// The preferences that note and rest entry reads. The preferences document
// keeps many more; these are the switches of automatic layout after an
// entry and the two edit options that live only for the run.
struct TPrefs
{
    bool m_beam = true;              // "Beam": beam automatically after entry
    bool m_space = true;             // "Space": space the notes automatically
    bool m_rests = true;             // "Rests": fill the voices with rests
    bool m_advanceCursor = true;     // "AdvanceCursor": the insertion point moves on
    // Edit options, not stored in the preferences file:
    bool m_bChordSameValue = false;  // a note joins a chord only of its own value
    bool m_bAutoVoice = false;       // a note whose time is taken goes to a free voice
};

extern TPrefs gPrefs;

// The recently opened score files, newest first (full paths).
extern juce::StringArray gRecentFiles;

// Brings gPrefs back to its start values.
void ResetPrefs();
