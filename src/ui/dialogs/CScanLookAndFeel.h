#pragma once

#include "ui/controls/CLookAndFeel.h"

// The plug-in manager's look: buttons drawn with the dialogs' button face,
// text included, so the separate text step draws nothing.
class CScanLookAndFeel : public CLookAndFeel
{
public:
    CScanLookAndFeel();

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                         bool isButtonDown) override;
};
