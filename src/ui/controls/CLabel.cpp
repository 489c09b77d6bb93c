#include "ui/controls/CLabel.h"

#include "ui/controls/ControlColours.h"

// No name, no text.
CLabel::CLabel() : juce::Label ({}, {})
{
}

CLabel::~CLabel() = default;

// The text colour of a panel label, then the look and feel's drawing.
void CLabel::paint (juce::Graphics& g)
{
    if (getComponentID().isEmpty())
        setColour (juce::Label::textColourId, ThemeColour (TThemeRole::text));

    getLookAndFeel().drawLabel (g, *this);
}

// White in dialogs, the panel text colour elsewhere.
void CLabel::ColoursChanged()
{
    setColour (juce::Label::textColourId,
               getComponentID().isNotEmpty() ? juce::Colours::white : ThemeColour (TThemeRole::text));
}
