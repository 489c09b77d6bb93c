/*
 * Offers a message to two optional hooks in turn, testing each first because calling an empty
 * std::function throws; a message with an empty source skips the keyboard display, so on-screen
 * playing is not echoed back.
 */
#include "audio/MidiInputSeam.h"

std::function<void (const juce::MidiMessage& message, const juce::String& source)> gMidiInputHandler;
std::function<void (const juce::MidiMessage& message)> gShowInputOnKeyboard;

// See the header.
void HandleMidiInput (const juce::MidiMessage& message, const juce::String& source)
{
    if (gMidiInputHandler)
        gMidiInputHandler (message, source);
    if (source.isNotEmpty() && (message.isNoteOnOrOff()) && gShowInputOnKeyboard)
        gShowInputOnKeyboard (message);
}

// See the header.
void ResetMidiInputSeam()
{
    gMidiInputHandler = nullptr;
    gShowInputOnKeyboard = nullptr;
}
