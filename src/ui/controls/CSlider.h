#pragma once

#include "ui/controls/CValueSlider.h"

// The plain slider of the interface panes: its bubble (above or below by
// default) lives on the main view and reads the value name, a blank, the
// value and the suffix.
class CSlider : public CValueSlider
{
public:
    CSlider();

    // Name, blank, number, suffix.
    juce::String GetBubbleText() const override;

protected:
    // The main view, or the top-level component before it exists.
    juce::Component* GetBubbleHost() override;
};

// The main view, which holds the plain sliders' bubbles (installed with it;
// null until then, when the slider's top-level component holds them).
extern juce::Component* gSliderBubbleHost;
