#pragma once

#include "ui/controls/CPane.h"

// The box that shows an output port's name: a filled, outlined box with the
// text centred on one line, squeezed to 70 % of its width before it is cut.
class CDeviceName : public CPane
{
public:
    // The text and its style (juce::Font::plain or juce::Font::italic); repaints.
    void SetText (const juce::String& text, int fontStyle);
    void paint (juce::Graphics& g) override;

    int m_fontStyle = 0;
    juce::String m_text;
};
