#pragma once

#include <juce_core/juce_core.h>

// One record of the output-device list an older binary score file stores:
// the port id its tracks' voices name and the name of the device that port
// was on the machine that wrote the file. Kept after reading.
struct TOutputDevice
{
    int port = 0;
    juce::String name;
};
