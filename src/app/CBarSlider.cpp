#include "app/CBarSlider.h"

// Linear, no text box, the value in a pop-up while dragged.
CBarSlider::CBarSlider()
    : juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox)
{
    setName ("Bar Slider");
    setRange (0.0, 1.0, 1.0);
}
