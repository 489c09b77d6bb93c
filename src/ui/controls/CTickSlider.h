#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A horizontal slider drawn with a row of sixteen white ticks above its
// track, one for each of the values 0-15 (the sixteen MIDI channels), and a
// silver glass pointer for the value. The ticks stay those sixteen whatever
// the range: values outside it land at the ends.
class CTickSlider : public juce::Slider
{
public:
    static constexpr int NUM_TICKS = 16;

    // The track, the ticks, the pointer.
    void paint (juce::Graphics& g) override;

    // The x of a value as the slider places it (its proportion of the range,
    // the ends for values outside it); the middle when the range is empty.
    float GetTickPosition (double value) const;
};
