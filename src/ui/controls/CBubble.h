#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The value bubble of a slider: a framework bubble pointing at its slider
// and showing its text.
class CBubble : public juce::BubbleComponent
{
public:
    // Sets the text, points at the component again and repaints.
    void ShowText (const juce::String& text, juce::Component& target);

    // The text's size with a margin.
    void getContentSize (int& width, int& height) override;

    // The text, centred.
    void paintContent (juce::Graphics& g, int width, int height) override;

    juce::String m_text;
};

// Formats a number in general notation with at most six significant digits
// and no trailing zeros (0.75, 100, 1.23457e+06).
juce::String FormatGeneral (double value);
