#pragma once

#include "ui/controls/CPane.h"

// A field that shows one text, the name of an output device: the field's
// background with a thin frame and the text centred on one line, squeezed
// to 70 % of its width before it is cut.
class CDeviceText : public CPane
{
public:
    // The field, its frame (darker for the first theme), the text.
    void paint (juce::Graphics& g) override;

    // Sets the text and its style (0 plain, 2 italic) and repaints.
    void SetText (const juce::String& text, int fontStyle);

    int m_fontStyle = 0;
    juce::String m_text;
};
