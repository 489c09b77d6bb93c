#pragma once

#include "platform/CMidiOutputPort.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>

// What the audio engine takes from the machine: the audio device types its
// device manager offers, the MIDI outputs and inputs by name, and the
// default plug-in folders. The machine's answers are the framework's ALSA
// devices (and JACK where the framework was built with it) and ALSA MIDI;
// tests replace the entries (the silent device, named fake outputs that
// record, a list of input names) and ResetAudioSystem puts the machine's
// back.
struct TAudioSystem
{
    // Adds the device types to a device manager that has none yet.
    std::function<void (juce::AudioDeviceManager&)> addDeviceTypes;
    // The MIDI output names in the system's order, and the one at an index
    // opened (null when it cannot be).
    std::function<juce::StringArray()> midiOutputNames;
    std::function<std::unique_ptr<CMidiOutputPort> (int index)> openMidiOutput;
    // The MIDI input names in the system's order, and an input by name
    // opened or closed on a device manager.
    std::function<juce::StringArray()> midiInputNames;
    std::function<void (juce::AudioDeviceManager&, const juce::String& name, bool enable)> enableMidiInput;
};

extern TAudioSystem gAudioSystem;

// The machine's answers.
void ResetAudioSystem();

// The plug-in folders searched when none are set: the user's and the
// system's ("~/.vst" and "/usr/lib/vst" for VST 2, "~/.vst3" and
// "/usr/lib/vst3" for VST3), in that order.
juce::FileSearchPath DefaultPluginFolders (bool vst2);
