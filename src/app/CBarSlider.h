#pragma once

#include "ui/controls/CColorListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The measure slider above the score: its value is a measure index of the
// shown score. Dragging or clicking it moves the cursor to that measure;
// its scale is labelled with measure numbers and its value text names the
// measure, its page and the repeats and double bars found there.
class CBarSlider : public juce::Slider, public CColorListener
{
public:
    CBarSlider();

    // The measure numbers labelled on the scale of a score of a measure count:
    // every 4th up to 64 measures, 8th up to 256, 16th up to 512, else 32nd.
    static std::vector<int> GetBarLabels (int numBars);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    juce::String getTextFromValue (double value) override;
    void ColoursChanged() override;

private:
    // The cursor to the slider's measure (the cursor's own for -1), clock 0.
    void MoveCursorToValue();

    int m_pressX = 0;
};

// A right click opened the bar menu; the rest of that gesture is ignored.
extern bool gBarMenuOpen;
