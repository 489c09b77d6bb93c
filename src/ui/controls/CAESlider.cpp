#include "ui/controls/CAESlider.h"

#include "render/BundledResources.h"
#include "ui/controls/ControlColours.h"

// Default 0.75, no bubble; the look installed.
CAESlider::CAESlider() : CValueSlider (0.75, 0)
{
    setLookAndFeel (&m_look);
}

// The look taken off before it goes.
CAESlider::~CAESlider()
{
    setLookAndFeel (nullptr);
}

// The steps in order.
void CAESlider::Init (juce::Slider::Listener* listener, const juce::String& name, int scheme)
{
    setRange (0.0, 1.0, 0.01);
    setValue (0.0, juce::sendNotificationAsync);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 100, 12);
    SetColourScheme (scheme);
    if (listener != nullptr)
        addListener (listener);
    setName (name);
    SetCaption (name);
}

// Background, text box, then track and thumb by scheme.
void CAESlider::SetColourScheme (int scheme)
{
    setColour (juce::Slider::backgroundColourId, juce::Colour (0x00000000));
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xffc0c0c0));
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xffc0c0c0));

    if (scheme == 0)
    {
        setColour (juce::Slider::trackColourId, juce::Colour (0xff808080).darker (0.1f));
        setColour (juce::Slider::thumbColourId, juce::Colour (0xff808080));
    }
    else if (scheme == 1)
    {
        setColour (juce::Slider::trackColourId, juce::Colour (0xff778899));
        setColour (juce::Slider::thumbColourId, juce::Colour (0xff555555));
    }
}

// Text, font 11, above, centred at the bottom, darkened grey.
void CAESlider::SetCaption (const juce::String& text)
{
    if (text.isEmpty())
        return;

    m_caption.setText (text, juce::dontSendNotification);
    m_caption.setFont (juce::Font (11.0f));
    m_caption.attachToComponent (this, false);
    m_caption.setJustificationType (juce::Justification::centredBottom);
    m_caption.setColour (juce::Label::textColourId, juce::Colour (0xff555555).darker (0.5f));
}

// Percent without the name, offset, or plain.
juce::String CAESlider::GetBubbleText() const
{
    const double v = getValue() * m_displayScale;
    if (m_displayMode == 2)
        return FormatGeneral (v * 100.0) + "%";
    if (m_displayMode == 1)
        return m_valueName + " " + FormatGeneral (v - 0.5);
    return m_valueName + " " + FormatGeneral (v);
}

// Its top-level component.
juce::Component* CAESlider::GetBubbleHost()
{
    return getTopLevelComponent();
}

// The built-in picture, decoded at each use (no picture is kept in a
// static that would outlive the framework).
juce::Image GetThumbImage()
{
    return LoadResourceImage ("Thumb_png");
}

// The groove, black or greyed, with its light edges.
void CAESlider::CSliderLook::drawLinearSliderBackground (juce::Graphics& g, int, int, int width, int,
                                                         float, float, float, const juce::Slider::SliderStyle,
                                                         juce::Slider& slider)
{
    bool enabled = true;
    for (juce::Component* c = &slider; c != nullptr; c = c->getParentComponent())
        enabled = enabled && c->isEnabled();

    const juce::Rectangle<int> groove (width / 2 - 2, 5, 4, slider.getHeight() - 11);
    g.setColour (enabled ? juce::Colours::black : juce::Colour (0xff808080).darker (0.3f));
    g.fillRect (groove);
    g.setColour (juce::Colour (0xff555555));
    g.drawRect (groove, 1);
    g.setColour (juce::Colour (0x4c808080));
    g.fillRect (groove.getRight() - 1, groove.getY() + 1, 1, groove.getHeight() - 1);
    g.fillRect (groove.getX() + 1, groove.getBottom() - 1, groove.getWidth() - 1, 1);
}

// The thumb picture at (x + 12, pos - 11).
void CAESlider::CSliderLook::drawLinearSliderThumb (juce::Graphics& g, int x, int, int, int, float sliderPos, float,
                                                    float, const juce::Slider::SliderStyle, juce::Slider& slider)
{
    const juce::Image thumb = GetThumbImage();
    if (! thumb.isValid() || g.getClipBounds().isEmpty())
        return;

    g.setOpacity (slider.isEnabled() ? 1.0f : 0.85f);
    g.drawImageAt (thumb, x + 12, static_cast<int> (sliderPos - 11.0f));
}

// 11.
int CAESlider::CSliderLook::getSliderThumbRadius (juce::Slider&)
{
    return 11;
}
