#pragma once

#include "ui/controls/CCheckBox.h"

// A radio button: a ring with an inner disc, filled when on, and the text.
class CRadioBtn : public CCheckBox
{
public:
    // The ring, the disc, the text; a focus frame in dialog style.
    void paint (juce::Graphics& g) override;

    // The text's font: the interface font, plain, 15.
    virtual juce::Font GetFont() const;
};
