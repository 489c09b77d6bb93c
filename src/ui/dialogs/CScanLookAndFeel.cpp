#include "ui/dialogs/CScanLookAndFeel.h"

#include "ui/controls/FacePainters.h"

// White label text, grey buttons, grey button text off and white on.
CScanLookAndFeel::CScanLookAndFeel()
{
    setColour (juce::Label::textColourId, juce::Colours::white);
    setColour (juce::TextButton::buttonColourId, juce::Colours::grey);
    setColour (juce::TextButton::textColourOffId, juce::Colours::grey);
    setColour (juce::TextButton::textColourOnId, juce::Colours::white);
}

// The dialogs' button face with the button's text.
void CScanLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool isMouseOverButton, bool isButtonDown)
{
    DrawDlgButton (g, false, button.getWidth(), button.getHeight(), button.getButtonText(), 4, button.isEnabled(),
                   isMouseOverButton, isButtonDown);
}

// The face has drawn the text already.
void CScanLookAndFeel::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
