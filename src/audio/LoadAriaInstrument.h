#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Loads an instrument of the outside sample player into one of its sixteen
// channels through the player's own requests on the VST 2 vendor opcode
// (50, index 'Aria'): the player's libraries are listed, the library whose
// two name parts joined by a blank equal libraryName is found, then the
// instrument whose listed name without "/" equals instrumentName; channel
// -1 asks the channels 0-15 in turn and takes (and writes back) the first
// free one, any other channel is used as given. True when the player
// reports the instrument loaded; every failure gives false with nothing
// shown, and an instance that is not a VST 2 plug-in is sent nothing.
//
// The player's answers are not trusted: its entry counts are capped
// (MAX_ARIA_LIBRARIES, MAX_ARIA_INSTRUMENTS) and its texts are read within
// their fields whether or not they end in a zero.
bool LoadAriaInstrument (juce::AudioPluginInstance& instance, const juce::String& libraryName,
                         const juce::String& instrumentName, int& channel);

constexpr int MAX_ARIA_LIBRARIES = 1024;
constexpr int MAX_ARIA_INSTRUMENTS = 8192;
