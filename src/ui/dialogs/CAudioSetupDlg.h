#pragma once

#include "ui/controls/CDialog.h"
#include "ui/controls/CLookAndFeel.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <memory>

// "Audio Settings": the framework's device selector over the engine's
// device manager, with no inputs, up to 256 outputs shown as stereo pairs,
// no MIDI lists and the advanced options shown at once. Only Done ends it.
class CAudioSetupDlg : public CDialog
{
public:
    static constexpr int WIDTH = 650;
    static constexpr int HEIGHT = 400;

    explicit CAudioSetupDlg (juce::AudioDeviceManager& deviceManager);
    ~CAudioSetupDlg() override;

    // 650 x 400: the selector at (0, 10), 560 x 320, then Done.
    void BuildControls() override;

    // Done ends with 1.
    void buttonClicked (juce::Button* button) override;

    juce::AudioDeviceManager& m_deviceManager;
    CLookAndFeel m_selectorLook;
    std::unique_ptr<juce::AudioDeviceSelectorComponent> m_pSelector;
};

// Runs the dialog modally over the device manager.
void RunAudioSetupDialog (juce::AudioDeviceManager& deviceManager);
