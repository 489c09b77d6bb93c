#pragma once

#include <juce_core/juce_core.h>

#include <functional>

class CScore;

// What the score file asks of modules built elsewhere (the audio engine,
// the device tables, the parts and hit points). Each
// module installs its entries; an entry left empty makes the file code skip
// that step: the section is written empty (or not at all when it is
// optional) and not read.
struct TScoreFileLinks
{
    // "AudioEngine": fills the section from the score's audio graph, and
    // reads it back (unless a preview is open).
    std::function<void (const CScore&, juce::XmlElement&)> writeAudioGraph;
    std::function<void (CScore&, const juce::XmlElement&)> readAudioGraph;
    // Makes the score's audio graph the engine's current one, creating it
    // when the score has none yet (a score being read, before its settings
    // and tracks; not while a preview is read).
    std::function<void (CScore&)> showScoreGraph;
    // The display name of an output port ("Devices").
    std::function<juce::String (int port)> getPortName;
    // The names of the device definitions of an output port.
    std::function<juce::StringArray (int port)> getDeviceDefNames;
    // This machine's plug-in index of a known plug-in name, -1 when none.
    std::function<int (const juce::String&)> findPluginByName;
    // This machine's MIDI output port of a name, -1 when none.
    std::function<int (const juce::String&)> findMidiOutputByName;
    // Gives a plug-in node of the current graph its stored state; false when
    // the node has no processor.
    std::function<bool (int node, const juce::MemoryBlock& state)> setPluginNodeState;
    // The library index of a device definition name on a port, -1 when none.
    std::function<int (int port, const juce::String&)> findDeviceIndexByName;
    // The preference "DefaultDevice": the port of unknown devices.
    std::function<int()> getDefaultDevice;
    // "ActiveParts": written only when the score has a parts list.
    std::function<void (const CScore&, juce::XmlElement& root)> writeParts;
    std::function<void (CScore&, const juce::XmlElement& root)> readParts;
    // Advances the progress bar of a file being read by a fraction (0 resets
    // it), when the transport pane shows one.
    std::function<void (float fraction)> stepProgress;
    // The question box with "Yes" and "Cancel" under a title, a message and
    // a second line: true for Yes. Unset, nothing is asked and the answer
    // is Yes.
    std::function<bool (const juce::String& title, const juce::String& line, const juce::String& line2)> askYesCancel;
    // "HitPoints": the writer adds its section to the root only when the
    // score has entries; the reader reads its section.
    std::function<void (const CScore&, juce::XmlElement& root)> writeHitPoints;
    std::function<void (CScore&, const juce::XmlElement& root)> readHitPoints;
    // "Video": the loaded film's path (empty without one) and its volume in
    // percent; opening a film and setting its volume when read.
    std::function<juce::String()> getVideoPath;
    std::function<int()> getVideoVolume;
    std::function<void (const juce::String& path)> openVideo;
    std::function<void (int percent)> setVideoVolume;
};

extern TScoreFileLinks gScoreFileLinks;

// Empties every entry.
void ResetScoreFileLinks();
