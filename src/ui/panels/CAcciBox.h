#pragma once

#include "ui/controls/CCheckBox.h"

// A show switch of the inspector's Show page that says which accidentals a
// transposing instrument's key signature changes into its enharmonic one:
// the check box, then two accidentals of the music font with "to" between
// them and "Enharmonic" after.
class CAcciBox : public CCheckBox
{
public:
    // from and to are characters of the music font.
    CAcciBox (juce::juce_wchar from, juce::juce_wchar to);

    // The box, then glyph, "to", glyph, "Enharmonic".
    void paint (juce::Graphics& g) override;

    juce::juce_wchar m_from;
    juce::juce_wchar m_to;
};
