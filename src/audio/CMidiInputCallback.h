#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

// The one callback of every enabled MIDI input device, registered with the
// audio engine's device manager: each message goes to OnMidiInput.
class CMidiInputCallback : public juce::MidiInputCallback
{
public:
    // On the device's input thread: the device's name and the message.
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
};

// The input thread's entry: the device whose name is listed among the MIDI
// inputs lights the hub's activity flag and becomes its input device index
// (an empty or unlisted name only misses the activity display); then the
// hub handles the message.
void OnMidiInput (const juce::String& source, const juce::MidiMessage& message);
