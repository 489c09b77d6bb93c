#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The value bubble of a slider: a framework bubble pointing at its slider
// and showing its text.
class CBubble : public juce::BubbleComponent
{
public:
    static constexpr int MIN_WIDTH = 32;
    static constexpr int HEIGHT = 27;

    // Sets the text, points at the component again and repaints.
    void ShowText (const juce::String& text, juce::Component& target);

    // One line of text: its width at 14 pixels + 2 (at least 32) by 27;
    // several lines: the widest + 10 by 18 a line.
    void getContentSize (int& width, int& height) override;

    // The text, centred.
    void paintContent (juce::Graphics& g, int width, int height) override;

    juce::String m_text;
};

// Formats a number in general notation with at most six significant digits
// and no trailing zeros (0.75, 100, 1.23457e+06).
juce::String FormatGeneral (double value);
