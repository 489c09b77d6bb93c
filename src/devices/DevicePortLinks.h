#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// What the device definitions ask of the audio engine, which sits beside
// them and is made later: the names of the output ports and the names a
// Device of a definition file may carry. The engine installs them; tests
// install fakes. With none installed every port is nameless and only
// "General MIDI" definitions are accepted.
struct TDevicePortLinks
{
    // (port id, alias) -> the port's name; empty for an unknown port.
    std::function<juce::String (int, bool)> getPortName;
    // The names a Device may name: each instrument plug-in's name and
    // descriptive name (" (VST3)" appended for VST3 ones) and each output
    // port's alias.
    std::function<juce::StringArray()> getEngineDeviceNames;
};

extern TDevicePortLinks gDevicePortLinks;

// The name of a port id: 0 and 1 the built-in synthesizer, 2-253 MIDI
// outputs, 2000-2999 instrument plug-ins, 3000 up audio nodes. Empty for
// an unknown one or while no engine is installed.
juce::String GetPortName (int port, bool alias);

// No engine installed.
void ResetDevicePortLinks();
