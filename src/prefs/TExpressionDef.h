#pragma once

#include "render/TFontInfo.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// One entry of the expression library as a track's technique slot takes it:
// its name, font and the playback it asks for. Type fields are 0 when the
// entry changes nothing of that kind; values are 0-255.
struct TExpressionDef
{
    juce::String name;
    TFontInfo font {};
    int bank = 0;               // bank index
    int programChange = 0;      // program switch
    int controllerNumber = 0;   // not taken by a technique slot
    int controllerValue = 0;
    int keySwitchPitch = 0;     // MIDI key
    int keySwitchVelocity = 0;
    int channel = 0;
    int velocityType = 0;       // 0: velocity unchanged
    int velocityValue = 0;
    int durationType = 0;       // 0: duration unchanged
    int durationValue = 0;
};
