#pragma once

// What the item dialogs need to list the controllers and channels of the
// voice an edited item plays on: the device of the track's first voice, the
// voice's sound library, MIDI channel and name.

#include <juce_core/juce_core.h>

struct CTrack;

struct TItemVoiceSound
{
    // A library index above this is damaged and read as 0.
    static constexpr int MAX_LIBRARY_INDEX = 1000;

    int deviceId = 0;          // the track's first voice's device
    int libraryIndex = 0;      // the voice's sound library on it
    int channel = 0;           // the voice's MIDI channel, 0-15
    juce::String voiceName;    // the voice's name

    // The sound of a voice (0-7) of a track; a damaged library index above
    // MAX_LIBRARY_INDEX is set to 0 in the track as well.
    static TItemVoiceSound Of (CTrack& track, int voice);
};
