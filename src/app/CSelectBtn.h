#pragma once

#include "ui/controls/CFontCharBtn.h"

// The select tool's glyph button: a press in its lower right 8 x 8 pixels
// opens the tool menu at once, any other press is a normal button press.
class CSelectBtn : public CFontCharBtn
{
public:
    // The tool menu from the corner, else the press kept and handled as a button's.
    void mouseDown (const juce::MouseEvent& event) override;

    // Whether a press lay in the lower right 8 x 8 pixels of a button.
    static bool IsMenuSpot (const juce::Component& button, juce::Point<int> press);
};
