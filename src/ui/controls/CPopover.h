#pragma once

#include "ui/controls/CPane.h"

// A pane shown modally in a call-out box that points at a target; the run
// returns the code the pane closes it with (0 when the box is closed by a
// click outside it).
class CPopover : public CPane
{
public:
    // Runs the call-out pointing at a component's screen bounds.
    int ShowNearComponent (juce::Component* component);

    // Runs the call-out pointing at a screen rectangle.
    int ShowAtRect (juce::Rectangle<int> rect);

    // Closes the running call-out with the code.
    void Dismiss (int code);

    // Whether the call-out runs.
    bool IsShowing() const { return m_pBox != nullptr; }

private:
    juce::CallOutBox* m_pBox = nullptr;
};
