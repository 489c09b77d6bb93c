#include "platform/CSilentAudioDeviceType.h"

#include "platform/CSilentAudioDevice.h"

// The type "Silent".
CSilentAudioDeviceType::CSilentAudioDeviceType (bool devicesKeepTime)
    : juce::AudioIODeviceType (CSilentAudioDevice::TYPE_NAME), m_devicesKeepTime (devicesKeepTime)
{
}

// Its one device is always there.
void CSilentAudioDeviceType::scanForDevices()
{
}

// "Silent Output" as output; no input device.
juce::StringArray CSilentAudioDeviceType::getDeviceNames (bool wantInputNames) const
{
    if (wantInputNames)
        return {};

    return { CSilentAudioDevice::DEVICE_NAME };
}

// The one output is the default.
int CSilentAudioDeviceType::getDefaultDeviceIndex (bool forInput) const
{
    return forInput ? -1 : 0;
}

// 0 for a silent output device, else -1.
int CSilentAudioDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    return (! asInput && dynamic_cast<CSilentAudioDevice*> (device) != nullptr) ? 0 : -1;
}

// Inputs and outputs are chosen apart (there are no inputs).
bool CSilentAudioDeviceType::hasSeparateInputsAndOutputs() const
{
    return true;
}

// A new silent device for its name (or an empty output name); null otherwise.
juce::AudioIODevice* CSilentAudioDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String&)
{
    if (outputDeviceName.isNotEmpty() && outputDeviceName != CSilentAudioDevice::DEVICE_NAME)
        return nullptr;

    return new CSilentAudioDevice (m_devicesKeepTime);
}
