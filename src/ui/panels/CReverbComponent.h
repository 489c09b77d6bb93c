#pragma once

#include "ui/controls/CAESlider.h"
#include "ui/controls/CMenuButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class CReverbProcessor;

// The reverb's editor: the built-in reverb picture on top, a preset button
// naming the preset of the room size, and five sliders ("Damping", "Room
// Size", "Stereo Width", "Dry", "Wet") with their captions on a dark panel.
// At least 200 wide; the picture's height + 220 high.
class CReverbComponent : public juce::AudioProcessorEditor, public juce::Slider::Listener,
                         public juce::ComboBox::Listener, public juce::Button::Listener
{
public:
    static constexpr int NUM_SLIDERS = 5;

    explicit CReverbComponent (CReverbProcessor& processor);
    ~CReverbComponent() override;

    void paint (juce::Graphics& g) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void comboBoxChanged (juce::ComboBox* comboBox) override;
    void buttonClicked (juce::Button* button) override;

    // The eleven presets, the one of the current room size ticked (ids 1-11).
    juce::PopupMenu BuildPresetMenu() const;
    // A chosen preset (id 1-11) sets the room size to (id - 1) / 10; other
    // ids (a dismissed menu) change nothing.
    void ChoosePreset (int id);

    // The sliders top to bottom, and the preset button.
    CAESlider& GetSlider (int row) { return m_sliders[(size_t) row]; }
    CMenuButton& GetPresetButton() { return m_preset; }

private:
    // The preset button's text from the room size.
    void UpdatePresetText();

    CReverbProcessor& m_processor;
    juce::Image m_picture;
    std::array<CAESlider, NUM_SLIDERS> m_sliders;
    CMenuButton m_preset;
};
