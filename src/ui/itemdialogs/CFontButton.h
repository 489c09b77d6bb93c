#pragma once

// A button of the score fonts dialog (a music-font family or a text role):
// a rounded box filled with a gradient of the highlight colour while on,
// with the plain button colour while off, its text centred in bold.

#include "ui/controls/CButton.h"

class CFontButton : public CButton
{
public:
    // The rounded face and the text.
    void paint (juce::Graphics& g) override;
};
