#pragma once

#include "ui/controls/CPane.h"

// A one-pixel separator line along the top row of the pane, in 0xffb0b0b0,
// across the pane's width (nothing when the pane has no width).
class CHLine : public CPane
{
public:
    // The line at y 0 from x 0 to the width.
    void paint (juce::Graphics& g) override;
};
