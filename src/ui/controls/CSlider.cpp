#include "ui/controls/CSlider.h"

juce::Component* gSliderBubbleHost = nullptr;

// Thumb grey, transparent text box.
CSlider::CSlider()
{
    setColour (juce::Slider::thumbColourId, juce::Colour (0xff808080));
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00ffffff));
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00ffffff));
}

// The bubble goes with the slider.
CSlider::~CSlider() = default;

// Name, then the bubble's text.
void CSlider::SetValueName (const juce::String& name)
{
    m_valueName = name;
    valueChanged();
}

// Default and double-click return.
void CSlider::SetDefaultValue (double value)
{
    m_defaultValue = value;
    setDoubleClickReturnValue (true, value, juce::ModifierKeys());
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

// A bubble unless the placement is 0.
void CSlider::mouseEnter (const juce::MouseEvent& event)
{
    juce::Slider::mouseEnter (event);
    if (m_pBubble == nullptr && m_bubblePlacement != 0)
        SliderGestures::ShowBubble (m_pBubble, *this, GetBubbleHost(), m_bubblePlacement, GetBubbleText());
}

// No bubble.
void CSlider::mouseExit (const juce::MouseEvent& event)
{
    juce::Slider::mouseExit (event);
    m_pBubble.reset();
}

// The framework's, then the Ctrl reset.
void CSlider::mouseUp (const juce::MouseEvent& event)
{
    juce::Slider::mouseUp (event);
    SliderGestures::ResetOnCtrl (*this, event, m_defaultValue);
}

// The default value.
void CSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    setValue (m_defaultValue, juce::sendNotificationAsync);
}

// One interval per event.
void CSlider::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    SliderGestures::Wheel (*this, event, wheel);
}

// The bubble's text, when it is shown.
void CSlider::valueChanged()
{
    if (m_pBubble != nullptr)
        m_pBubble->ShowText (GetBubbleText(), *this);
}

// Modifiers to the parent, else one interval by the sign.
void SliderGestures::Wheel (juce::Slider& slider, const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (event.mods.isShiftDown() || event.mods.isCtrlDown() || event.mods.isAltDown())
    {
        if (auto* parent = slider.getParentComponent())
            parent->mouseWheelMove (event.getEventRelativeTo (parent), wheel);
        return;
    }

    const double interval = slider.getInterval();
    if (wheel.deltaY < 0.0f)
        slider.setValue (slider.getValue() - interval, juce::sendNotificationSync);
    else if (wheel.deltaY > 0.0f)
        slider.setValue (slider.getValue() + interval, juce::sendNotificationSync);
}

// Ctrl at the release.
void SliderGestures::ResetOnCtrl (juce::Slider& slider, const juce::MouseEvent& event, double defaultValue)
{
    if (event.mods.isCtrlDown())
        slider.setValue (defaultValue, juce::sendNotificationAsync);
}

// Made, hosted, placed, filled.
void SliderGestures::ShowBubble (std::unique_ptr<CBubble>& bubble, juce::Slider& slider, juce::Component* host,
                                 int placement, const juce::String& text)
{
    bubble = std::make_unique<CBubble>();
    bubble->setAllowedPlacement (placement);
    if (host != nullptr && host != &slider)
        host->addAndMakeVisible (bubble.get());
    bubble->ShowText (text, slider);
}
