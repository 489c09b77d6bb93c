#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

namespace juce
{
class Component;
}

class CInsert;
class CScore;
struct CTrack;
struct TPlayback;
struct TSoundId;

// One entry of a device menu: its text, its value (-1: shown disabled; a
// note name's pitch) and whether a separator follows it.
struct TTrackMenuEntry
{
    juce::String name;
    int value = -1;
    bool separatorAfter = false;
};

// An instrument of a device definition as a track takes it.
struct TTrackPatch
{
    juce::String name, title, abbr;
    int lowNote = 0, highNote = 0;      // MIDI notes
    int transpose = 0;                  // semitones shown transposed
    int pitchOffset = 0;                // semitones added in playback
    int program = -1;                   // 0-127, -1 none
    int channel = -1;                   // 0-15, -1 none
    int bank = -1;                      // bank bits above the program byte; -1 none
    int clef = 0, transposeClef = 0;
    int numLines = 0, staffPitch = 0;
    bool grandStaff = false;
    std::array<std::int16_t, 8> soundId {};
    std::array<int, 8> articulations {}; // the articulations the patch plays, 0 none
    juce::String programName;           // its group's name, else its section's, else its sub-menu's
};

// A drum-note name of a device: the pitch and how it is written.
struct TTrackNoteName
{
    int pitch = 0, head = 0, staffPos = 0, voice = 0;
};

// What a track asks of its voice's device definition: the device (port)
// and library index, the voice's name and sound.
struct TVoiceDevice
{
    int port = 0;
    int library = 0;
    juce::String name;
    const TSoundId* soundId = nullptr;
};

// What a track's output asks of the audio engine, which sits above the
// score model; the engine's side installs it at start-up and a missing
// entry means there is no graph.
struct TTrackOutputLinks
{
    // The track insert at an index of the current graph; null without a
    // graph or for an index outside its track inserts.
    CInsert* (*getTrackInsert) (int index) = nullptr;
    // The insert emptied, then fed by built-in player 0 or 1 alone, that
    // player's node kept as its player node and the insert marked changed.
    void (*putOnPlayer) (CInsert& insert, int player) = nullptr;
    // Makes the score's graph (when it has none) the current one.
    void (*showScoreGraph) (CScore& score) = nullptr;
    // A new track insert in the current graph; its index, -1 when none.
    int (*addTrackInsert)() = nullptr;
    // The insert's source channels set (between disconnecting and
    // connecting it), left disconnected when asked.
    void (*setInsertChannels) (CInsert& insert, int left, int right, bool leaveDisconnected) = nullptr;
    // The insert's first source node; -1 none.
    int (*getFirstSource) (const CInsert& insert) = nullptr;
    // The track's insert bound to a port (replace: fed by it alone); the
    // node or port now feeding it, -1 none.
    int (*bindPort) (CTrack& track, int port, bool replace) = nullptr;
    // The insert's source at a position switched on or off, rewired.
    void (*setSourceEnabled) (CInsert& insert, int position, bool enabled) = nullptr;
    // One of the mixer's values the insert mirrors (0 volume, 1 pan, 2
    // reverb, 3 chorus, 4 expression, 5 modulation).
    void (*setInsertValue) (CInsert& insert, int which, int value) = nullptr;
    // A device's output name (flag: its user name); a node's plug-in name;
    // every connection of a node removed; a node's editor shown.
    juce::String (*getOutputName) (int deviceId, bool flag) = nullptr;
    juce::String (*getNodeName) (int node) = nullptr;
    void (*disconnectNode) (int node) = nullptr;
    void (*showPluginWindow) (int node, const juce::String& title) = nullptr;
    // The MIDI input buses of the plug-in of a node, and a bus's name.
    int (*getMidiBusCount) (int node) = nullptr;
    juce::String (*getPluginPortName) (int node, int bus) = nullptr;
    // The programs of the plug-in of a node: their number (0 for no node),
    // the current one (-1 for no node), a program's name, and a program
    // made current.
    int (*getProgramCount) (int node) = nullptr;
    int (*getCurrentProgram) (int node) = nullptr;
    juce::String (*getProgramName) (int node, int index) = nullptr;
    void (*setCurrentProgram) (int node, int index) = nullptr;

    // The device definition's answers; a missing entry answers as a device
    // without a definition.
    bool (*usesPatchNames) (int port, int library) = nullptr;
    int (*mapVelocity) (int port, int library, int value) = nullptr;
    int (*getPatchLegato) (const TVoiceDevice& device) = nullptr;
    int (*getSustainKeySwitch) (const TVoiceDevice& device) = nullptr;
    int (*getVolumeController) (const TVoiceDevice& device) = nullptr;
    // The definition's portamento controller, on and off values; false
    // without a definition.
    bool (*getPortamento) (int port, int library, int out[3]) = nullptr;
    // The device's playback of a named articulation; false when none.
    bool (*getArticulationPlayback) (const TVoiceDevice& device, const juce::String& articulation, TPlayback& out) = nullptr;
    // The stored bank of the n-th bank the definition's patches use;
    // -256 past them.
    int (*getNthPatchBank) (int port, int library, int n) = nullptr;
    // Menu entries: the controllers, the patch articulations, the note names.
    void (*getControllerEntries) (const TVoiceDevice& device, std::vector<TTrackMenuEntry>& out) = nullptr;
    void (*getArticulationEntries) (const TVoiceDevice& device, std::vector<TTrackMenuEntry>& out) = nullptr;
    void (*getNoteNameEntries) (const TVoiceDevice& device, std::vector<TTrackMenuEntry>& out) = nullptr;
    // A pitch's name as the note-name menus show it; the number without.
    juce::String (*getPitchName) (int pitch) = nullptr;

    // Instruments: the patch at an index of the definition (-1: the one
    // named so); the definition's bank count and the bank of its first
    // program (-256 none); a port's name; the drum-note names of a patch;
    // the plug-in told to load the patch's program a moment later.
    bool (*getPatch) (int port, int library, int patchIndex, const juce::String& name, TTrackPatch& out) = nullptr;
    int (*countDeviceBanks) (int port, int library) = nullptr;
    int (*getFirstProgramBank) (int port, int library) = nullptr;
    juce::String (*getPortName) (int port) = nullptr;
    void (*getNoteNames) (const TVoiceDevice& device, std::vector<TTrackNoteName>& out) = nullptr;
    void (*startPluginLoad) (CTrack& track, const juce::String& patchName, const juce::String& programName) = nullptr;
    // The track's row in the track view's track list (one of at most 128,
    // found by the track's index in the score the list shows); null when
    // none.
    juce::Component* (*getTrackPanel) (const CTrack& track) = nullptr;
    // A score closes: what waits to act on its tracks lets go of it.
    void (*scoreClosing) (const CScore& score) = nullptr;

    // The MIDI hub: whether there is one, a short message and a program
    // change with bank (-1 sends nothing) to a device and port.
    bool (*hasMidiHub)() = nullptr;
    void (*sendShortMessage) (int device, int port, int status, int data1, int data2) = nullptr;
    void (*sendPatch) (int device, int port, int channel, int patchId) = nullptr;
    // The wait between a note's start and its end when a note is played
    // while editing, and between a key switch's press and release; a
    // missing entry waits on the millisecond counter.
    void (*pauseBetweenMessages) (int ms) = nullptr;
};
extern TTrackOutputLinks gTrackOutputLinks;
