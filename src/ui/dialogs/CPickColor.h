#pragma once

#include "ui/controls/CPane.h"

// A swatch control in panes: the panel box with the palette colour inside;
// a click opens a picker pointing at it and, on a choice, takes it and posts
// command 13620 to its target.
class CPickColor : public CPane
{
public:
    // The face and the colour.
    void paint (juce::Graphics& g) override;

    // The picker, when enabled.
    void mouseDown (const juce::MouseEvent& event) override;

    static constexpr int COLOUR_CHANGED_COMMAND = 13620;

    int m_colour = 0;
    juce::Component* m_pTarget = nullptr;
};
