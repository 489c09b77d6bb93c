#pragma once

#include "audio/CAudioPlayHead.h"
#include "audio/CAudioProcessorGraph.h"
#include "audio/CAudioProcessorPlayer.h"
#include "audio/TMidiDeviceRecord.h"
#include "platform/CMidiOutputPort.h"
#include "platform/CSettingsFile.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// What the engine asks of modules above it: the dialogs it
// runs (the audio set-up, the MIDI settings, the plug-in manager), the
// reload of the instrument device definitions and the closing of plug-in
// editor windows. An empty entry skips its step (no dialog shows).
struct TAudioEngineLinks
{
    std::function<void (juce::AudioDeviceManager&)> runAudioSetupDialog;
    std::function<void()> runMidiSettingsDialog;
    std::function<void()> runPluginManager;
    // Reloads the device definitions; one line for each file refused or
    // cut, naming it and why.
    std::function<juce::StringArray()> loadDeviceDefinitions;
    // Tells the user of a problem the engine met without stopping (a
    // definition file that was refused).
    std::function<void (const juce::String& message)> showProblem;
    std::function<void()> closeAllPluginWindows;
    // Closes the editor windows of a node the engine is about to remove.
    std::function<void (int nodeId)> closeNodeWindows;
    std::function<juce::Component* (juce::AudioProcessorGraph::Node*, const juce::String&)> showPluginWindow;
    // Moves the transport pane's progress bar on by a fraction (0 empties
    // and hides it) while a score's graph is saved or loaded.
    std::function<void (float)> stepProgress;
};

extern TAudioEngineLinks gAudioEngineLinks;

// The one object between the score and the sound card: the device manager
// and the player that renders the current score's processor graph, the play
// head, the plug-in formats and known plug-ins, the output ports (the two
// built-in synthesizer nodes "GM Player 1" and "GM Player 2", then the
// system's MIDI outputs), "Audio.settings" and up to five score graphs.
// Made once at start-up, reached through gAudioEngine. Its thread,
// "RecordThread", runs only during an offline audio export.
//
// Port ids: below 0 nowhere; 0 and 1 the GM Player nodes of the current
// graph; 2-253 the system MIDI outputs in list order (m_outputs entry port +
// 2); 254-1999 nowhere; 2000-2999 graph node (id - 2000); 3000 and up graph
// node (id - 3000), of the low 16 bits.
class COutputProcessor;
class CMidiInputCallback;
class CScore;

class CAudioEngine : public juce::Thread
{
public:
    static constexpr int NUM_GRAPH_SLOTS = 5;
    static constexpr int NUM_OUTPUT_ENTRIES = 256;
    static constexpr int LAST_OUTPUT_PORT = NUM_OUTPUT_ENTRIES - 3;   // 253
    static constexpr int NUM_NODE_REMAPS = 4096;
    static constexpr int NUM_INPUT_CHANNELS = 256;
    static constexpr int NUM_OUTPUT_CHANNELS = 256;

    CAudioEngine();
    ~CAudioEngine() override;

    // The offline export loop: renders the current graph block after block
    // as fast as rendering and packing allow, the device no longer calling
    // the player; after the score's end, or a stop, it renders the tail
    // (releases, reverb) until the master bus falls silent, then no more.
    void run() override;

    // Switches the device to gExportSampleRate, takes the player off it in
    // the offline mode (the thread renders instead) and records the master
    // bus's output to the file in gExportFormat at gExportBits. The reason,
    // with everything as before, when the file cannot be written.
    juce::Result StartAudioExport (const juce::File& file);
    // Ends a running export: an offline one first renders its tail (see
    // run), then the thread is stopped and joined, the file finished (or,
    // not kept, removed), then the device's rate and the player restored.
    // Nothing when no export runs.
    void StopAudioExport (bool keepFile = true);
    // How the last export that ended went: ok when its file is in place,
    // else the reason it is not (not kept, incomplete, not movable into
    // place).
    juce::Result GetExportResult() const { return m_exportResult; }

    // Runs the audio set-up dialog, then keeps the device's state in
    // "audioDeviceState", drops connections the new device cannot take and
    // reads the rate again.
    void ShowAudioSetupDialog();
    void ShowMidiSettingsDialog();
    // Sorts the plug-in list by name, runs the plug-in manager, reloads the
    // device definitions and sorts the list by maker again.
    void ShowPluginManager();

    // Controller 122 (local control) 127 or 0 on channel 1 to every open output.
    void SendLocalControl (bool on);
    // Controller 123 on the 16 channels of every port: the GM Player nodes
    // of the current graph and every open MIDI output.
    void SendAllNotesOff();
    // The device's processor load, 0..1.
    double GetCpuUsage() const;
    // Appends the default VST 2 (or VST3) folders to that folder list.
    void AddDefaultPluginFolder (bool vst2);
    // A further audio callback of the device (the metronome's), and its removal.
    void AttachAudioCallback (juce::AudioIODeviceCallback* callback);
    void DetachAudioCallback (juce::AudioIODeviceCallback* callback);

    // Hands the message to its port (see above); a graph node gets it at
    // sample 0 of its next block. Any thread; nothing is reported.
    void RouteMidiEvent (int port, int bus, const juce::MidiMessage& message);
    // Tempo in hundredths of a beat per minute, the meter and the score's
    // frame-rate code, for the play head.
    void SetTempoAndMeter (int tempo, int numerator, int denominator, int frameRateCode);

    // A new graph in the first free slot (0-4), current, with its default
    // nodes; -1 when all five are taken. The play head starts again at 120
    // BPM, 4/4, 24 fps either way.
    int CreateScoreGraph();
    // Makes the slot's graph current (prepared again even if it was).
    void SelectScoreGraph (int slot);
    // Deletes the slot's graph; without a current graph afterwards if it was.
    void DeleteScoreGraph (int slot);
    // Empties the current graph and adds its audio output node, the output
    // nodes of the master, track, group and effect buses, and the two GM
    // Player nodes.
    bool CreateDefaultNodes();
    // Adds the GM Player node of that index (0 or 1), playing to the master
    // bus, with program 0 queued on its 16 channels.
    void CreateGMPlayerNode (int index);
    // Connects a node's channels 0 and 1 to the master bus's chain input;
    // whether the second connection was made.
    bool ConnectToMaster (int nodeId);
    // Takes the node (every node for -1) out of the master bus's sources,
    // or out of a group bus's.
    void RemoveMasterSource (int nodeId);
    void RemoveGroupSource (int nodeId, int groupIndex);
    // A new effect node for an effect choice (2000 the built-in reverb,
    // 2001 the built-in equalizer, else the n-th known effect plug-in); -1
    // when it cannot be made.
    int CreateEffectNode (int choice);
    // The node id given for a saved one (-1 for -1 or an id outside 0-4095).
    int GetRemappedNodeId (int savedId) const;
    // Adds a processor to the current graph (at that id when not 0) and
    // returns its node id; -1 without a graph or when the id is taken.
    int AddNode (std::unique_ptr<juce::AudioProcessor> processor, int nodeId = 0);
    // Removes a plug-in node from the current graph, unless a track bus
    // still plays it as its first source; illegal connections go either way.
    void RemovePluginNode (int nodeId);
    void RemoveNodeIfUnused (int nodeId);
    // Removes a node of the current graph outright, its editor windows
    // closed first (they point at the node).
    void RemoveGraphNode (int nodeId);
    // The node ids of the current graph a score file keeps: the audio
    // output, the GM Players and the nodes of the master, group and effect
    // buses and of the track bus of each of the score's tracks (gScore's
    // when none is given); ascending.
    std::vector<int> CollectNodeIds (const CScore* score = nullptr) const;
    // "FILTER": the node's id, its plug-in's description and its state in
    // Base64, and its editor window's place ("uiLastX", "uiLastY") when it
    // has one; null when the processor is no plug-in instance.
    std::unique_ptr<juce::XmlElement> CreateNodeXml (juce::AudioProcessorGraph::Node& node) const;
    // The saved node made again at its saved id; -1 when its plug-in is not
    // one this machine knows (or cannot be made), or the id is below 1.
    int CreateNodeFromXml (const juce::XmlElement& filter);
    // The known plug-in of a 32-bit one's descriptive name and maker ("x86"
    // becomes "x64" in the name first) copied over the description.
    bool FindReplacementPlugin (juce::PluginDescription& description) const;
    // The processor of a node of the current graph, or null.
    juce::AudioProcessor* GetNodeProcessor (int nodeId) const;
    CAudioProcessorGraph* GetCurrentGraph() const { return m_currentGraph; }
    CAudioProcessorGraph* GetScoreGraph (int slot) const;

    // Rebuilds both record lists from the devices present and merges the
    // saved "midiDeviceState"; opens the inputs present and enabled.
    static void RestoreMidiDevices (CAudioEngine& engine, TMidiDeviceList& inputs, TMidiDeviceList& outputs);
    // Takes the lists as the program's, stores them under "midiDeviceState",
    // opens or closes each input and reloads the device definitions.
    void SaveMidiDeviceState (const TMidiDeviceList& inputs, const TMidiDeviceList& outputs);
    // Opens or closes a MIDI input by name, or by its index in the system's list.
    void EnableMidiInput (const juce::String& name, bool enable);
    void EnableMidiInput (int deviceIndex, bool enable);

    float GetSampleRate() const { return m_sampleRate.load(); }
    const juce::StringArray& GetPortNames() const { return m_portNames; }
    // The opened output of an m_outputs entry (port + 2), or null.
    CMidiOutputPort* GetOutput (int entry) const;
    juce::AudioDeviceManager& GetDeviceManager() { return m_deviceManager; }
    CAudioProcessorPlayer& GetPlayer() { return m_player; }
    CAudioPlayHead& GetPlayHead() { return m_playHead; }
    // The known plug-ins (with the black list), read from "pluginList" on
    // the first call: the start-up does not wait for them.
    juce::KnownPluginList& GetPluginList() { return PluginList(); }
    // Whether anything has asked for the known plug-ins yet.
    bool IsPluginListRead() const { return m_pluginListRead; }
    juce::AudioPluginFormatManager& GetFormatManager() { return m_formatManager; }
    juce::FileSearchPath& GetVstFolders() { return m_vstFolders; }
    juce::FileSearchPath& GetVst3Folders() { return m_vst3Folders; }
    CSettingsFile& GetSettings() { return *m_settings; }
    // The master bus's output processor of the current graph, or null.
    COutputProcessor* GetMasterOutput() const;

    // Stores the folder list as the VST (1) or VST3 (2) folders, then both
    // lists under "pluginPaths" and "pluginPathsV3"; the file follows with
    // the settings' own timed save.
    void SavePluginPaths (int which, const juce::FileSearchPath& folders);
    // The known-plug-in list (with its black list) under "pluginList",
    // written to "Audio.settings" at once.
    void SavePluginList();

    // Known plug-ins marked as instruments, and the others (effects).
    int CountInstrumentPlugins() const;
    int CountEffectPlugins() const;
    // The display name and maker of the k-th instrument plug-in in list
    // order; empty (maker untouched) when there is none.
    juce::String GetInstrumentPluginName (int k, juce::String& manufacturer, bool descriptive = false) const;
    // The plain name and maker of the j-th effect plug-in; empty when none.
    juce::String GetEffectPluginName (int j, juce::String& manufacturer) const;
    // A port's name, or with userName its record's user name; empty for an
    // id past the ports or a missing record.
    juce::String GetMidiOutputName (int portId, bool userName) const;
    // The display name of the plug-in of a node of the current graph;
    // empty without one.
    juce::String GetAudioNodeName (int nodeId, bool descriptive = false) const;
    // A new node of the current graph for the known plug-in at the list
    // index; -1 when there is none or it cannot be made. A VST3 plug-in is
    // asked for its controller mapping of controllers 0-126 first.
    int CreatePluginNode (int listIndex);
    // A new node of the current graph with a fresh instance of the node's
    // plug-in (its description made again at the graph's rate and block
    // size, only when known or built in; the state is not copied); -1 for a
    // node that is not a plug-in or whose plug-in cannot be made.
    int DuplicatePluginNode (int nodeId);
    // The editor window of a node of the current graph, titled "<title> :
    // <name>", in front and shown; null without the node or an editor.
    juce::Component* ShowPluginWindow (int nodeId, const juce::String& title);
    // Appends a "Patch" ("Info" with "name", "device", "library"; the
    // caller's element; "State" with the node's state in Base64 when the
    // destination is a node) to the patch file, a new "Patches" when there
    // is none. The file is written whole beside and then put in place, so a
    // failed save keeps the old one; false for an unreadable file, a node
    // without a name or a failed write.
    bool SavePatchFile (const juce::File& file, int portId, int nodeId, const juce::String& library,
                        const juce::XmlElement* element);
    // The element's Base64 text as the node's state, the node prepared
    // again; false without an element, without the node or for id -1.
    bool SetPluginStateFromXml (const juce::XmlElement* element, int nodeId);
    // A new group bus with its output node; its index, or -1.
    int AddGroupBus();
    // The group bus's effect nodes removed, its own nodes released, the
    // bus gone (later buses move down).
    void DeleteGroupBus (int index);

    // The current graph's wiring and buses for the mixer and the track
    // settings. Without a current graph, or for an id or index that names
    // nothing, they change nothing and answer false, -1, 0 or null.
    bool AddConnection (int sourceNode, int sourceChannel, int destNode, int destChannel);
    bool RemoveConnection (int sourceNode, int sourceChannel, int destNode, int destChannel);
    // Every connection to or from the node removed.
    bool DisconnectNode (int nodeId);
    int GetAudioOutputNode() const;
    CInsert* GetMasterInsert() const;
    int GetNumEffectInserts() const;
    CInsert* GetEffectInsert (int index) const;
    bool NodeHasProcessor (int nodeId) const;
    int GetNumOutputChannels (int nodeId) const;
    // The node becomes a source of the group bus at the index.
    void AddGroupSource (int nodeId, int groupIndex);
    // The group-bus array: a copy of a bus appended (its index), the bus at
    // an index, the array exchanged with another (an undone deletion puts
    // its saved buses back) and copied out.
    int AppendGroupInsert (const CInsert& bus);
    CInsert* GetGroupInsert (int index) const;
    void SwapGroupInserts (std::vector<CInsert>& buses);
    std::vector<CInsert> CopyGroupInserts() const;

    // Saved node id -> node id given, filled while a graph is loaded; -1 none.
    std::array<int, NUM_NODE_REMAPS> m_nodeRemap;

private:
    struct TRouteSet;

    void OpenSettings();
    void ReadPluginFolders();
    juce::KnownPluginList& PluginList() const;
    void OpenAudioDevice();
    void OpenSilentOutputIfNone();
    void ListMidiOutputs();
    void LoadDeviceDefinitions() const;
    void ReadSampleRate();
    // Blocks the render thread while playback runs with too little packed
    // ahead: the current bar and the next, or the end.
    bool WaitForPackedBars();
    // Counts one rendered block of the offline export's tail; true once the
    // tail is over: the master bus quiet long enough, or the tail at its cap.
    bool CountTailBlock (int blockSize);
    // The route set of the current graph, swapped in under the route lock;
    // the player learns whether the graph may rest.
    void RefreshRoutes();
    // Queues the message on a node of the route set and wakes a resting
    // graph; false when none takes it.
    bool SendToNode (int nodeId, int bus, const juce::MidiMessage& message);

    // Opened outputs, by port id + 2; entries 0-3 stay empty.
    std::array<std::unique_ptr<CMidiOutputPort>, NUM_OUTPUT_ENTRIES> m_outputs;
    // Read by PluginList on first need; the flag says it was.
    mutable juce::KnownPluginList m_pluginList;
    mutable bool m_pluginListRead = false;
    // Until the constructor has run: the list is not read while it is set.
    bool m_building = true;
    std::atomic<float> m_sampleRate { 0.0f };
    // The device's rate before the running export; 0 when none runs.
    float m_savedSampleRate = 0.0f;
    juce::Result m_exportResult = juce::Result::ok();
    // Whether the running export took the player off the device.
    bool m_offlineExport = false;
    // The offline export's tail: asked for by a stop, done when the render
    // thread has rendered it (no block is rendered after that). Samples of
    // the tail so far (-1 before it) and of its quiet stretch, on the
    // render thread only.
    std::atomic<bool> m_tailAsked { false };
    std::atomic<bool> m_tailDone { false };
    long long m_tailSamples = -1;
    long long m_quietSamples = 0;
    // The master bus's output processor of the running export, held alive.
    juce::AudioProcessorGraph::Node::Ptr m_exportOutput;
    CAudioProcessorPlayer m_player;
    juce::AudioDeviceManager m_deviceManager;
    CAudioPlayHead m_playHead;
    juce::AudioPluginFormatManager m_formatManager;
    juce::FileSearchPath m_vstFolders;
    juce::FileSearchPath m_vst3Folders;
    std::unique_ptr<CSettingsFile> m_settings;
    std::array<std::unique_ptr<CAudioProcessorGraph>, NUM_GRAPH_SLOTS> m_scoreGraphs;
    std::unique_ptr<juce::AudioProcessorGraph> m_idleGraph;
    CAudioProcessorGraph* m_currentGraph = nullptr;
    juce::StringArray m_portNames;
    std::unique_ptr<CMidiInputCallback> m_inputCallback;

    // What the routing reads on any thread: the current graph's nodes that
    // take MIDI, held alive by the set. The message thread builds a new set
    // and swaps it in under the lock; the old one, and any node only it
    // held, is freed after the swap, when no sender can still be inside it.
    juce::SpinLock m_routeLock;
    std::unique_ptr<TRouteSet> m_routes;
};

// The program's one audio engine, or null.
extern CAudioEngine* gAudioEngine;

// Stops MIDI input, deletes the engine and clears gAudioEngine (nothing
// without one), so that later teardown finds no engine.
void DeleteAudioEngine();

// The audio export's settings, owned by the export dialog: the rate the
// device is switched to (Hz), the file's bits per sample and its format (0
// AIFF, 1 WAV, 2 MP3). The channel format and render mode are gExportMono
// and gRenderType.
extern int gExportSampleRate;
extern int gExportBits;
extern int gExportFormat;

// No engine (a remaining one is deleted), no device records, no export
// (stereo, offline), no links, the machine's devices.
void ResetAudioEngineGlobals();

// A plug-in's name (or descriptive name), with " (VST3)" for that format.
juce::String GetPluginDisplayName (const juce::PluginDescription& description, bool descriptive = false);
// The n-th MIDI input device's name; empty past the end.
juce::String GetMidiInputName (int n);
// The node's processor name (Vienna Ensemble Pro as "VE PRO", Vienna
// Instruments Pro as "VI PRO"), a blank and its MIDI input bus's name;
// empty when the node or the bus name is missing.
juce::String GetPluginPortName (int nodeId, int bus);
// A node for the k-th instrument plug-in; -1 when none.
int CreateInstrumentPluginNode (int k);
// A preset file ("FILTER" with "STATE") applied to the node as
// SetPluginStateFromXml does; false for any other file.
bool ApplyPluginPresetFile (const juce::File& file, int nodeId);
