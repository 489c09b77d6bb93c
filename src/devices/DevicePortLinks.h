#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Port ids: 0 and 1 the two built-in synthesizer instances, 2-253 MIDI
// outputs, 2000-2999 instrument plug-ins (id - 2000 indexes the known
// instrument plug-ins), 3000 and above audio nodes of the score's graph
// (id - 3000 is the node id).
constexpr int kFirstPluginPort = 2000;
constexpr int kFirstAudioNodePort = 3000;

// What the device definitions and port names ask of the audio engine,
// which sits beside them and is made later; the engine installs these and
// tests install fakes. Unset, there are no outputs, plug-ins or nodes.
struct TDevicePortLinks
{
    // (output port, alias) -> its name (alias: the user's second name);
    // empty past the engine's list of output ports.
    std::function<juce::String (int, bool)> getMidiOutputName;
    // (instrument plug-in index, descriptive) -> its name, " (VST3)"
    // appended for VST3 plug-ins; empty past the known ones.
    std::function<juce::String (int, bool)> getInstrumentPluginName;
    // (node id, alias) -> the audio node's name.
    std::function<juce::String (int, bool)> getAudioNodeName;
    // The known effect plug-ins' names, in the engine's order.
    std::function<juce::StringArray()> getEffectPluginNames;
    // (preset file, node id) -> the preset was loaded into the node.
    std::function<bool (const juce::File&, int)> applyPluginPresetFile;
    // A new node of the current graph for an instrument plug-in index; its
    // node id, -1 when none could be made.
    std::function<int (int)> createInstrumentNode;
};

extern TDevicePortLinks gDevicePortLinks;

// The display name of a port; empty for a negative or unknown one.
juce::String GetPortName (int port, bool alias);

// The first port id 0-2999 whose plain name is name; -1 none (or empty).
int FindPortByName (const juce::String& name);

// The first output port fitting a stored output name: its name or alias
// equal, or both names beginning "Microsoft GS"; -1 none.
int FindMidiOutputByName (const juce::String& name);

// The first known effect plug-in of the name; -1 none.
int FindEffectPluginIndex (const juce::String& name);

// The known instrument plug-in of a stored name, also under the names of
// Kontakt's multi-output and 64-bit variants; -1 none.
int FindInstrumentPluginIndex (const juce::String& name);

// The names a Device of a definition file may carry: each instrument
// plug-in's name and descriptive name and each output port's alias.
juce::StringArray GetEngineDeviceNames();

// "ARIA Player" for its multi-channel variant, else the name.
juce::String AriaPlayerName (const juce::String& name);

// A player's instrument file below "Sample Instruments/<player>[/<sub>]":
// the first matching pattern whose name without extension is fileName
// (without case) and whose path contains pathPart. Empty when none.
juce::String FindSampleInstrumentFile (const juce::String& player, const juce::String& subFolder, const juce::String& pathPart,
                                       const juce::String& fileName, const juce::String& pattern);

// Loads the sample player's instrument file into a plug-in node; true when
// a file was found and the node took it.
bool ApplyAriaInstrumentFile (int node, const juce::String& pluginName, const juce::String& subFolder, const juce::String& pathPart,
                              const juce::String& fileName);

// No engine installed.
void ResetDevicePortLinks();
