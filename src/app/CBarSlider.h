#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The measure slider above the score: one step per measure of the shown
// score. Until its bar texts and markers are built it is a plain slider
// without a text box that shows its value in a pop-up while dragged.
class CBarSlider : public juce::Slider
{
public:
    CBarSlider();
};
