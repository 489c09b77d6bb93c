#pragma once

#include "ui/controls/CFontCharBtn.h"

// The insert tool's glyph button: a press in its lower right 8 x 8 pixels
// opens the insert menu at once, any other press is a normal button press.
class CPencilBtn : public CFontCharBtn
{
public:
    // The insert menu from the corner, else the press kept and handled as a button's.
    void mouseDown (const juce::MouseEvent& event) override;
};
