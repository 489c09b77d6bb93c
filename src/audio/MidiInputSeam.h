#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

// The MIDI hub's input handling as the shell reaches it before the hub's
// work is built: a message from a device (or from the on-screen keyboard,
// with no source) goes to the installed handler; a device's notes are also
// shown on the on-screen keyboard while it is visible.

// Takes one input message (step entry, recording, thru); empty until the hub installs it.
extern std::function<void (const juce::MidiMessage& message, const juce::String& source)> gMidiInputHandler;
// Shows a device's note on the on-screen keyboard; installed by its window while it exists.
extern std::function<void (const juce::MidiMessage& message)> gShowInputOnKeyboard;

// One input message: to the handler, and a device's note to the keyboard display.
void HandleMidiInput (const juce::MidiMessage& message, const juce::String& source);

// No handler, no display.
void ResetMidiInputSeam();
