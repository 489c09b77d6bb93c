#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The column header of the MIDI import dialog's track table: every column
// on a white-to-silver gradient, its name centred in dark grey in the bold
// 12-point interface font, grey lines between the columns and after the
// last one.
class CTableHeaderComponent : public juce::TableHeaderComponent
{
public:
    // The top of the gradient and its bottom, the lines and the names.
    static constexpr juce::uint32 GRADIENT_TOP = 0xFFFFFFFF;
    static constexpr juce::uint32 GRADIENT_BOTTOM = 0xFFC0C0C0;
    static constexpr juce::uint32 LINE_COLOUR = 0xFF808080;
    static constexpr juce::uint32 NAME_COLOUR = 0xFF555555;

    // The gradient behind everything, then each visible column in order.
    void paint (juce::Graphics& g) override;
};
