#pragma once

#include "ui/controls/CAESlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class CEQProcessor;

// The equalizer's editor, 460 x 332: a panel with a schematic curve of the
// five bands, and under it one column per band with its kind name and
// three knobs (frequency, Q, gain) with their labels and values.
class CEQComponent : public juce::AudioProcessorEditor, public juce::Slider::Listener, public juce::ComboBox::Listener
{
public:
    static constexpr int WIDTH = 460;
    static constexpr int HEIGHT = 332;

    explicit CEQComponent (CEQProcessor& processor);
    ~CEQComponent() override;

    void paint (juce::Graphics& g) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void comboBoxChanged (juce::ComboBox* comboBox) override;

    // The knob of a parameter (band x 3 + row).
    CAESlider& GetKnob (int index) { return m_knobs[(size_t) index]; }

    // A frequency as its label shows it: "%.1f" and "kHz" from 1000 Hz up,
    // else "%.1f" and "Hz".
    static juce::String FrequencyLabel (float hertz);

private:
    CEQProcessor& m_processor;
    std::array<CAESlider, 15> m_knobs;
};
