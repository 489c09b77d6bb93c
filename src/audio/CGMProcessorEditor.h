#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class CGMProcessor;

// The GM Player's small window: a title, two rotary sliders ("Throughput
// level:" and "Delay:") that change no sound, and a resize corner.
class CGMProcessorEditor : public juce::AudioProcessorEditor, public juce::Slider::Listener, public juce::Timer
{
public:
    explicit CGMProcessorEditor (CGMProcessor& processor);
    ~CGMProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void timerCallback() override;

    juce::Slider& GetGainSlider() { return m_gain; }
    juce::Slider& GetDelaySlider() { return m_delay; }
    const juce::ComponentBoundsConstrainer& GetResizeLimits() const { return m_limits; }

private:
    // A rotary slider from 0 to 1 in steps of 0.01 with its caption above.
    void SetUpSlider (juce::Slider& slider, juce::Label& caption, const juce::String& text,
                      juce::Rectangle<int> bounds);

    CGMProcessor& m_processor;
    juce::Label m_title;
    juce::Slider m_gain { "gain" };
    juce::Label m_gainCaption;
    juce::Slider m_delay { "delay" };
    juce::Label m_delayCaption;
    juce::ComponentBoundsConstrainer m_limits;
    juce::ResizableCornerComponent m_corner { this, &m_limits };
};
