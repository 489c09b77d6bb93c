#include "ui/dialogs/CSPath.h"

#include "ui/controls/ControlColours.h"

// White list text and buttons, the button text in the theme's colour.
CSPath::CSPath()
{
    setColour (juce::ListBox::textColourId, juce::Colours::white);
    setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentWhite);
    setColour (juce::TextButton::buttonColourId, juce::Colours::white);
    setColour (juce::TextButton::textColourOffId, ThemeColour (TThemeRole::btnText));
}

// The bevel over the list and its buttons.
void CSPath::paintOverChildren (juce::Graphics& g)
{
    juce::LookAndFeel_V2::drawBevel (g, 0, 0, getWidth(), getHeight(), 2, juce::Colours::darkgrey,
                                     juce::Colours::white, true, true);
}
