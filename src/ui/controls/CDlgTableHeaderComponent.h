#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The header of a dialog's table: a white-to-grey gradient in a bevel, each
// column's name in black centred over it near the bottom, and a black line
// at each column's right edge.
class CDlgTableHeaderComponent : public juce::TableHeaderComponent
{
public:
    void paint (juce::Graphics& g) override;
};
