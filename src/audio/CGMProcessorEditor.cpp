#include "audio/CGMProcessorEditor.h"

#include "audio/CGMProcessor.h"

namespace
{
    constexpr int kCornerSize = 16;
}

// The components in their places, the corner's limits, the 50 ms timer.
// The window opens at 200 wide and as high as its own limits allow (150),
// so that the first slider is seen.
CGMProcessorEditor::CGMProcessorEditor (CGMProcessor& processor)
    : juce::AudioProcessorEditor (processor), m_processor (processor)
{
    m_title.setColour (juce::Label::textColourId, juce::Colour (0xFF0000FFu));
    m_title.setBounds (10, 4, 400, 25);
    addAndMakeVisible (m_title);

    SetUpSlider (m_gain, m_gainCaption, "Throughput level:", { 20, 60, 150, 40 });
    SetUpSlider (m_delay, m_delayCaption, "Delay:", { 200, 60, 150, 40 });

    m_limits.setSizeLimits (150, 150, 800, 300);
    addAndMakeVisible (m_corner);

    startTimer (50);
    setSize (200, 150);
}

// The timer stops with the window.
CGMProcessorEditor::~CGMProcessorEditor()
{
    stopTimer();
}

void CGMProcessorEditor::SetUpSlider (juce::Slider& slider, juce::Label& caption, const juce::String& text,
                                      juce::Rectangle<int> bounds)
{
    slider.setSliderStyle (juce::Slider::Rotary);
    slider.setRange (0.0, 1.0, 0.01);
    slider.setBounds (bounds);
    slider.addListener (this);
    addAndMakeVisible (slider);

    caption.setText (text, juce::dontSendNotification);
    caption.setFont (juce::Font (11.0f));
    caption.attachToComponent (&slider, false);
}

// White at the top fading to mid grey at the bottom edge.
void CGMProcessorEditor::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFFFFFFFu), 0.0f, 0.0f,
                                             juce::Colour (0xFF808080u), 0.0f, static_cast<float> (getHeight()), false));
    g.fillAll();
}

// The corner stays in the bottom right.
void CGMProcessorEditor::resized()
{
    m_corner.setBounds (getWidth() - kCornerSize, getHeight() - kCornerSize, kCornerSize, kCornerSize);
}

// The sliders drive nothing.
void CGMProcessorEditor::sliderValueChanged (juce::Slider*)
{
}

// Nothing to follow.
void CGMProcessorEditor::timerCallback()
{
}
