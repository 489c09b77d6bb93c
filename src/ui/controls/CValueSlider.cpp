#include "ui/controls/CValueSlider.h"

// The default and the placement of the kind.
CValueSlider::CValueSlider (double defaultValue, int bubblePlacement)
    : m_defaultValue (defaultValue), m_bubblePlacement (bubblePlacement)
{
}

// The bubble goes with the slider.
CValueSlider::~CValueSlider() = default;

// Name, then the bubble's text.
void CValueSlider::SetValueName (const juce::String& name)
{
    m_valueName = name;
    valueChanged();
}

// Default and double-click return.
void CValueSlider::SetDefaultValue (double value)
{
    m_defaultValue = value;
    setDoubleClickReturnValue (true, value, juce::ModifierKeys());
}

// A bubble at the host, pointing at the slider, unless the placement is 0.
void CValueSlider::mouseEnter (const juce::MouseEvent& event)
{
    juce::Slider::mouseEnter (event);
    if (m_pBubble != nullptr || m_bubblePlacement == 0)
        return;

    m_pBubble = std::make_unique<CBubble>();
    m_pBubble->setAllowedPlacement (m_bubblePlacement);
    auto* host = GetBubbleHost();
    if (host != nullptr && host != this)
        host->addAndMakeVisible (m_pBubble.get());
    m_pBubble->ShowText (GetBubbleText(), *this);
}

// No bubble.
void CValueSlider::mouseExit (const juce::MouseEvent& event)
{
    juce::Slider::mouseExit (event);
    m_pBubble.reset();
}

// The framework's, then the Ctrl reset.
void CValueSlider::mouseUp (const juce::MouseEvent& event)
{
    juce::Slider::mouseUp (event);
    ResetSliderOnCtrl (*this, event, m_defaultValue);
}

// The default value.
void CValueSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    setValue (m_defaultValue, juce::sendNotificationAsync);
}

// Modifiers to the parent, else one interval by the sign.
void CValueSlider::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (event.mods.isShiftDown() || event.mods.isCtrlDown() || event.mods.isAltDown())
    {
        if (auto* parent = getParentComponent())
            parent->mouseWheelMove (event.getEventRelativeTo (parent), wheel);
        return;
    }

    if (wheel.deltaY < 0.0f)
        setValue (getValue() - getInterval(), juce::sendNotificationSync);
    else if (wheel.deltaY > 0.0f)
        setValue (getValue() + getInterval(), juce::sendNotificationSync);
}

// The shown bubble's text.
void CValueSlider::valueChanged()
{
    if (m_pBubble != nullptr)
        m_pBubble->ShowText (GetBubbleText(), *this);
}

// Ctrl at the release.
void ResetSliderOnCtrl (juce::Slider& slider, const juce::MouseEvent& event, double defaultValue)
{
    if (event.mods.isCtrlDown())
        slider.setValue (defaultValue, juce::sendNotificationAsync);
}
