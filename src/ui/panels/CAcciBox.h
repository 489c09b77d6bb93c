#pragma once

#include "ui/controls/CCheckBox.h"

// A show switch of the inspector's Show page that says which accidentals a
// transposing instrument's key signature changes into its enharmonic one:
// the check box, then the one key signature as a count of sharps, "to", the
// other as a count of flats, and "Enharmonic" (six sharps to six flats,
// seven sharps to five flats).
class CAcciBox : public CCheckBox
{
public:
    CAcciBox (int sharps, int flats);

    // The box, then glyph, "to", glyph, "Enharmonic".
    void paint (juce::Graphics& g) override;

    int m_sharps;
    int m_flats;
};
