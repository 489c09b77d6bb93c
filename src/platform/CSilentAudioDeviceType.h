#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

// The device type "Silent" with its one output, "Silent Output"
// (CSilentAudioDevice). Tests give it to the audio engine's device manager
// in place of the machine's types, with devices that they drive; the audio
// engine adds one whose devices keep time themselves when no device of the
// machine opens.
class CSilentAudioDeviceType : public juce::AudioIODeviceType
{
public:
    explicit CSilentAudioDeviceType (bool devicesKeepTime = false);

    void scanForDevices() override;
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override;
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName,
                                       const juce::String& inputDeviceName) override;

private:
    bool m_devicesKeepTime = false;
};
