#include "ui/controls/CSlider.h"

juce::Component* gSliderBubbleHost = nullptr;

// Default 0, bubble above or below; thumb grey, transparent text box.
CSlider::CSlider() : CValueSlider (0.0, 3)
{
    setColour (juce::Slider::thumbColourId, juce::Colour (0xff808080));
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00ffffff));
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00ffffff));
}

// Name, blank, number, suffix.
juce::String CSlider::GetBubbleText() const
{
    return m_valueName + " " + FormatGeneral (getValue()) + getTextValueSuffix();
}

// The main view, or the top level.
juce::Component* CSlider::GetBubbleHost()
{
    return gSliderBubbleHost != nullptr ? gSliderBubbleHost : getTopLevelComponent();
}
