#pragma once

#include "ui/controls/CButton.h"

// A section button of the mixer's info column: 0 "Tracks", 1 "Groups",
// 2 "Effects", 3 the "MIDI"/"Audio" button whose halves choose the mode.
class CMixerInfoBtn : public CButton
{
public:
    // The face colour when on, by kind.
    static juce::Colour FaceColour (int kind);

    // A rounded face with a white-to-colour gradient, a dark outline and
    // the bold label; the mode button paints its current half red.
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    int m_kind = 0;
};
