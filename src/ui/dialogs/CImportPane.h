#pragma once

#include "ui/dialogs/CNewScorePane.h"

// The New Score dialog's import page: it frames the list of the MIDI and
// MusicXML files of the chosen folder.
class CImportPane : public CNewScorePane
{
public:
    // The frame round the lists of its dialog.
    void paint (juce::Graphics& g) override;
};
