#pragma once

#include "platform/AudioSystem.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>
#include <mutex>
#include <vector>

// The audio engine's machine for tests: the silent audio device as the one
// device type, named MIDI outputs that keep every message they are sent,
// named MIDI inputs, and a log of the inputs the engine opened or closed.
// Install puts it in gAudioSystem; ResetAudioSystem (in the program-wide
// reset) takes it out again.
class FakeAudioSystem
{
public:
    // One output: its name and what it was sent, bytes per message.
    struct TOutput
    {
        juce::String name;
        std::mutex lock;
        std::vector<std::vector<int>> messages;

        std::vector<std::vector<int>> Messages();
    };

    // Outputs and inputs by name, in the system's order.
    FakeAudioSystem (const juce::StringArray& outputs, const juce::StringArray& inputs = {});

    // Puts the fake in the program's table.
    void Install();
    // The same on a machine without a sound card: its one device type
    // finds no device (so that the framework does not go looking for the
    // machine's own types either).
    void InstallWithoutSoundCard();

    // The output that was listed under that name (null for an unknown one),
    // and whether the engine opened it.
    TOutput* Output (const juce::String& name);
    bool IsOpened (const juce::String& name) const;

    juce::StringArray outputNames;
    juce::StringArray inputNames;
    std::vector<std::unique_ptr<TOutput>> outputs;
    std::vector<juce::String> openedOutputs;
    // (name, enable) of every input opened or closed, in order.
    std::vector<std::pair<juce::String, bool>> inputCalls;
};
