/*
 * Paints a slider as a filled bar with text on it and brings back a stored default on mouse
 * gestures. The linear positions of the value and of the range ends give the fill width, which
 * paint lays over the body before the text. Both mouse handlers read the integer default, so
 * SetDefaultValue has to keep it in step with the framework's own return value.
 */
#include "ui/controls/CAEPillSlider.h"

#include "ui/controls/CBubble.h"
#include "ui/controls/CValueSlider.h"
#include "ui/controls/ControlColours.h"

// Return to -1, no text box, the pop-up value, the colours.
CAEPillSlider::CAEPillSlider()
{
    // Empty modifiers leave the framework's modifier-click reset off.
    setDoubleClickReturnValue (true, -1.0, juce::ModifierKeys());
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The pop-up shows while dragging, not on hover.
    setPopupDisplayEnabled (true, false, nullptr);
    setColour (juce::Slider::backgroundColourId, juce::Colour (0x00000000));
    setColour (juce::Slider::trackColourId, juce::Colour (0xff808080));
    setColour (juce::Slider::thumbColourId, juce::Colour (0xff808080));
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xffe0e0e0));
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xffe0e0e0));
}

// Integer default, full double-click value.
void CAEPillSlider::SetDefaultValue (double value)
{
    // The cast drops the fraction: 2.9 is kept as 2.
    m_defaultValue = static_cast<int> (value);
    setDoubleClickReturnValue (true, value, juce::ModifierKeys());
}

// Linear positions only; a span of nothing fills nothing.
int CAEPillSlider::GetFillWidth() const
{
    if (! isHorizontal() && ! isVertical())
        return 0;

    const float posValue = getPositionOfValue (getValue());
    const float posMin = getPositionOfValue (getMinimum());
    const float posMax = getPositionOfValue (getMaximum());
    // Equal end positions would divide by zero below.
    if (posMax - posMin == 0.0f)
        return 0;

    // Only differences of positions count, so the track's inset cancels out: positions 10 to 90
    // with the value at 50 in a width of 100 give 50 - 2 = 48. At the minimum the result would be
    // -2, hence the floor of 0.
    return std::max (static_cast<int> ((posValue - posMin) * static_cast<float> (getWidth()) / (posMax - posMin)) - 2, 0);
}

// The framework's, then the Ctrl reset.
void CAEPillSlider::mouseUp (const juce::MouseEvent& event)
{
    // The framework finishes its drag before the reset may change the value.
    juce::Slider::mouseUp (event);
    ResetSliderOnCtrl (*this, event, static_cast<double> (m_defaultValue));
}

// The default value.
void CAEPillSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    setValue (static_cast<double> (m_defaultValue), juce::sendNotificationAsync);
}

// Lit gradient or dark body, the blue fill, the name or value.
void CAEPillSlider::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto h = static_cast<float> (getHeight());
    juce::Font font (10.0f);

    if (m_bLit)
    {
        g.setGradientFill (juce::ColourGradient (AlphaOf (ThemeColour (TThemeRole::hilite1), 0.7f), 0.0f, 0.0f,
                                                 AlphaOf (ThemeColour (TThemeRole::hilite2), 0.7f), 0.0f, h, false));
        g.fillRoundedRectangle (bounds, 3.0f);
        font = juce::Font (12.0f, juce::Font::bold);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (juce::Colours::black, 0.0f, 0.0f, juce::Colour (0xff808080), 0.0f, h,
                                                 false));
        g.fillRoundedRectangle (bounds, 3.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colours::black, 0.0f, 0.0f, juce::Colour (0xff555555), 0.0f, h,
                                                 false));
        g.drawRoundedRectangle (bounds, 3.0f, 1.5f);
    }

    const int fill = GetFillWidth();
    // The lit body has no outline, so its fill is one pixel taller: 18 instead of 17 at height 20.
    const int fillHeight = std::max (getHeight() - 3, 0) + (m_bLit ? 1 : 0);
    g.setColour (juce::Colour (0xff004a7f));
    g.fillRoundedRectangle (1.0f, 1.0f, static_cast<float> (fill), static_cast<float> (fillHeight), 2.0f);

    g.setColour (juce::Colour (0xffd3d3d3));
    g.setFont (font);
    // A non-empty name hides the value, which then shows only in the pop-up.
    const juce::String text = getName().isNotEmpty() ? getName() : FormatGeneral (getValue());
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}
