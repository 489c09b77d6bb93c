#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

// One opened MIDI output of the system (the framework's ALSA output on
// Linux). The audio engine keeps these per port; a test puts a recording
// subclass in their place, so that what leaves the program can be read
// without a MIDI device.
class CMidiOutputPort
{
public:
    // Owns the framework's output; null makes a port that sends nowhere.
    explicit CMidiOutputPort (std::unique_ptr<juce::MidiOutput> device);
    virtual ~CMidiOutputPort();

    // Sends the message at once, from any thread.
    virtual void sendMessageNow (const juce::MidiMessage& message);

    // The system's output names in the system's order.
    static juce::StringArray ListSystemOutputs();
    // Opens the system output at that index of ListSystemOutputs; null when
    // it cannot be opened.
    static std::unique_ptr<CMidiOutputPort> OpenSystemOutput (int index);

private:
    std::unique_ptr<juce::MidiOutput> m_device;
};
