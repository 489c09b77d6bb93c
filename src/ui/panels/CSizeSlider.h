#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The score-size slider of the page settings: the framework's slider with
// a read-only text box below it ("Score Size = 100%") and tick numbers
// along the track every 25 steps from its minimum (the framework slider
// brings its tooltip).
class CSizeSlider : public juce::Slider
{
public:
    static constexpr int TEXT_BOX_WIDTH = 150;
    static constexpr int TEXT_BOX_HEIGHT = 13;
    static constexpr int TICK_BASELINE = 34;
    static constexpr int TICK_EVERY = 25;

    // The text box below, then the slider, then the tick numbers.
    void paint (juce::Graphics& g) override;
    // "Score Size = " the value truncated, "%".
    juce::String getTextFromValue (double value) override;

    // The tick numbers: from the minimum (truncated) while not above the
    // maximum, each 25 intervals (truncated) after the one before.
    std::vector<int> TickValues() const;
};
