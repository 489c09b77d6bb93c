// The audio engine's answers behind the device and track-output links.

#include "devices/EngineDeviceLinks.h"

#include "audio/CAudioEngine.h"
#include "audio/CMidi.h"
#include "audio/CMidiReceiver.h"
#include "audio/ScoreGraphs.h"
#include "devices/DeviceDefinitionLoader.h"
#include "devices/DevicePortLinks.h"
#include "devices/TrackDeviceAnswers.h"
#include "devices/TrackPortBinding.h"
#include "model/items/CTrack.h"
#include "model/items/TrackOutputLinks.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/ChannelLinks.h"

namespace
{
    // The known plug-ins marked as instruments (or the others), in the engine's order.
    juce::Array<juce::PluginDescription> KnownPlugins (bool instruments)
    {
        juce::Array<juce::PluginDescription> found;

        if (gAudioEngine != nullptr)
            for (const auto& type : gAudioEngine->GetPluginList().getTypes())
                if (type.isInstrument == instruments)
                    found.add (type);
        return found;
    }

    // An output port's name, or the user's name its record gives it.
    juce::String EngineOutputName (int port, bool alias)
    {
        if (gAudioEngine == nullptr || port < 0 || port >= gAudioEngine->GetPortNames().size())
            return {};

        const auto name = gAudioEngine->GetPortNames()[port];

        if (! alias)
            return name;
        for (const auto& record : gMidiOutputRecords)
            if (record.name == name)
                return record.userName;
        return {};
    }

    // The plug-in's name (or descriptive name), marked when it is a VST3.
    juce::String EngineInstrumentName (int index, bool descriptive)
    {
        const auto plugins = KnownPlugins (true);

        if (index < 0 || index >= plugins.size())
            return {};

        return GetPluginDisplayName (plugins.getReference (index), descriptive);
    }

    // The processor's name of a node of the current graph.
    juce::String EngineNodeName (int node, bool)
    {
        const auto* processor = gAudioEngine != nullptr ? gAudioEngine->GetNodeProcessor (node) : nullptr;
        return processor != nullptr ? processor->getName() : juce::String();
    }

    // The effect plug-ins' plain names.
    juce::StringArray EngineEffectNames()
    {
        juce::StringArray names;

        for (const auto& plugin : KnownPlugins (false))
            names.add (plugin.name);
        return names;
    }

    // The current graph's track insert of an index.
    CInsert* CurrentTrackInsert (int index)
    {
        auto* graph = gAudioEngine != nullptr ? gAudioEngine->GetCurrentGraph() : nullptr;
        return graph != nullptr ? graph->GetInsert (CInsert::trackBus, index) : nullptr;
    }

    // The insert fed by one built-in player only.
    void PutInsertOnPlayer (CInsert& insert, int player)
    {
        const int node = GetBuiltInPlayerNode (player);

        insert.Disconnect();
        insert.m_sources.fill (-1);
        insert.Connect();

        if (node != -1)
            insert.AddSource (node);
        insert.m_playerNode = node;
        insert.m_changed = true;
    }

    // A track insert appended to the current graph.
    int AddCurrentTrackInsert()
    {
        auto* graph = gAudioEngine != nullptr ? gAudioEngine->GetCurrentGraph() : nullptr;
        return graph != nullptr ? graph->AddTrackInsert() : -1;
    }

    // New source channels, the insert rewired to them unless it is to stay off.
    void SetInsertChannels (CInsert& insert, int left, int right, bool leaveDisconnected)
    {
        insert.Disconnect();
        insert.m_leftChannel = left;
        insert.m_rightChannel = right;
        insert.Connect();

        if (leaveDisconnected)
            insert.Disconnect();
    }

    // The first source slot.
    int FirstSource (const CInsert& insert)
    {
        return insert.m_sources[0];
    }

    // The slot's off flag is raised before the disconnect so the old wire
    // goes either way, then takes its new value for the connect.
    void SetInsertSourceEnabled (CInsert& insert, int position, bool enabled)
    {
        if (position < 0 || position >= CInsert::MAX_SOURCES)
            return;
        insert.m_sourceOff[(size_t) position] = true;
        insert.Disconnect();
        insert.m_sourceOff[(size_t) position] = ! enabled;
        insert.Connect();
    }

    // One of the values the mixer strip shows.
    void SetInsertValue (CInsert& insert, int which, int value)
    {
        if (which >= 0 && which < CInsert::NUM_CONTROLLERS)
            insert.m_controllerValues[(size_t) which] = value;
    }

    // A device's port name as the engine gives it.
    juce::String EngineDeviceName (int deviceId, bool userName)
    {
        return gAudioEngine != nullptr ? gAudioEngine->GetMidiOutputName (deviceId, userName) : juce::String();
    }

    // The plug-in's display name of a node.
    juce::String EnginePluginNodeName (int node)
    {
        return gAudioEngine != nullptr ? gAudioEngine->GetAudioNodeName (node) : juce::String();
    }

    // Every connection of a node of the current graph removed.
    void DisconnectEngineNode (int node)
    {
        auto* graph = gAudioEngine != nullptr ? gAudioEngine->GetCurrentGraph() : nullptr;

        if (graph != nullptr && node > 0)
            graph->disconnectNode (juce::AudioProcessorGraph::NodeID ((juce::uint32) node));
    }

    // The node's editor in front.
    void ShowEnginePluginWindow (int node, const juce::String& title)
    {
        if (gAudioEngine != nullptr)
            gAudioEngine->ShowPluginWindow (node, title);
    }

    // The MIDI input buses a node's plug-in offers; 0 for an audio-only one.
    int EngineMidiBusCount (int node)
    {
        auto* receiver = gAudioEngine != nullptr ? dynamic_cast<CMidiReceiver*> (gAudioEngine->GetNodeProcessor (node)) : nullptr;
        return receiver != nullptr ? receiver->getNumMidiInputBuses() : 0;
    }

    // The processor of a node of the current graph, null when none.
    juce::AudioProcessor* EngineNodeProcessor (int node)
    {
        return gAudioEngine != nullptr && node >= 0 ? gAudioEngine->GetNodeProcessor (node) : nullptr;
    }

    // The programs of a node's plug-in.
    int EngineProgramCount (int node)
    {
        auto* processor = EngineNodeProcessor (node);
        return processor != nullptr ? processor->getNumPrograms() : 0;
    }

    // See EngineProgramCount.
    int EngineCurrentProgram (int node)
    {
        auto* processor = EngineNodeProcessor (node);
        return processor != nullptr ? processor->getCurrentProgram() : -1;
    }

    // See EngineProgramCount.
    juce::String EngineProgramName (int node, int index)
    {
        auto* processor = EngineNodeProcessor (node);
        return processor != nullptr ? processor->getProgramName (index) : juce::String();
    }

    // See EngineProgramCount.
    void EngineSetProgram (int node, int index)
    {
        if (auto* processor = EngineNodeProcessor (node))
            processor->setCurrentProgram (index);
    }

    // Whether the program's MIDI hub exists.
    bool MidiHubPresent()
    {
        return gMidi != nullptr;
    }

    // A short message through the hub to a device and port.
    void SendHubShortMessage (int device, int port, int status, int data1, int data2)
    {
        if (gMidi != nullptr)
            gMidi->SendShortMessage (device, port, status, data1, data2);
    }

    // A program change with its bank through the hub.
    void SendHubPatch (int device, int port, int channel, int patchId)
    {
        if (gMidi != nullptr)
            gMidi->SendPackedPatch (device, port, channel, patchId);
    }

    // The port binding by the kind of change.
    int BindPort (CTrack& track, int port, bool replace)
    {
        return replace ? ReplaceTrackSources (track, port) : SetTrackMidiPort (track, port);
    }

    // A node a freed task let go of, released from its score's graph: its
    // editor windows close, and it leaves the graph unless a track bus still
    // plays it. Node ids are only unique within a graph, so nothing happens
    // when the score's graph is gone (a closing score drops it first, nodes
    // and all) or is not the one playing.
    void ReleaseTaskNode (CScore& score, int node)
    {
        const int slot = score.GetMainScore()->m_graphIndex;

        if (gAudioEngine == nullptr || slot < 0 || gAudioEngine->GetScoreGraph (slot) == nullptr
            || gAudioEngine->GetScoreGraph (slot) != gAudioEngine->GetCurrentGraph())
            return;

        if (gAudioEngineLinks.closeNodeWindows)
            gAudioEngineLinks.closeNodeWindows (node);
        gAudioEngine->RemovePluginNode (node);
    }

    // A pitch sounded (velocity above 0) or silenced on the track's voice,
    // as the track plays a note while it is edited.
    void PlayTrackNote (CTrack& track, int pitch, int velocity, int voice)
    {
        track.PlayNote (pitch, velocity, voice, false);
    }
}

// Every link asks gAudioEngine when it is called.
void InstallEngineDeviceLinks()
{
    gDevicePortLinks.getMidiOutputName = EngineOutputName;
    gDevicePortLinks.getInstrumentPluginName = EngineInstrumentName;
    gDevicePortLinks.getAudioNodeName = EngineNodeName;
    gDevicePortLinks.getEffectPluginNames = EngineEffectNames;
    gDevicePortLinks.createInstrumentNode = CreateInstrumentPluginNode;
    gDevicePortLinks.applyPluginPresetFile = ApplyPluginPresetFile;
    gTrackOutputLinks.getTrackInsert = CurrentTrackInsert;
    gTrackOutputLinks.putOnPlayer = PutInsertOnPlayer;
    gTrackOutputLinks.showScoreGraph = ShowScoreGraph;
    gTrackOutputLinks.addTrackInsert = AddCurrentTrackInsert;
    gTrackOutputLinks.setInsertChannels = SetInsertChannels;
    gTrackOutputLinks.getFirstSource = FirstSource;
    gTrackOutputLinks.bindPort = BindPort;
    gTrackOutputLinks.setSourceEnabled = SetInsertSourceEnabled;
    gTrackOutputLinks.setInsertValue = SetInsertValue;
    gTrackOutputLinks.getOutputName = EngineDeviceName;
    gTrackOutputLinks.getNodeName = EnginePluginNodeName;
    gTrackOutputLinks.disconnectNode = DisconnectEngineNode;
    gTrackOutputLinks.showPluginWindow = ShowEnginePluginWindow;
    gTrackOutputLinks.getMidiBusCount = EngineMidiBusCount;
    gTrackOutputLinks.getPluginPortName = GetPluginPortName;
    gTrackOutputLinks.getProgramCount = EngineProgramCount;
    gTrackOutputLinks.getCurrentProgram = EngineCurrentProgram;
    gTrackOutputLinks.getProgramName = EngineProgramName;
    gTrackOutputLinks.setCurrentProgram = EngineSetProgram;
    gTrackOutputLinks.hasMidiHub = MidiHubPresent;
    gTrackOutputLinks.sendShortMessage = SendHubShortMessage;
    gTrackOutputLinks.sendPatch = SendHubPatch;
    gChannelLinks.sendVoiceSettings = [] (CTrack& track, int voice) { track.SendVoiceSettings (voice); };
    InstallTrackDeviceAnswers();
    gAudioEngineLinks.loadDeviceDefinitions = LoadDeviceDefinitions;
    gTaskLinks.releaseNode = ReleaseTaskNode;
    gTaskLinks.playNote = PlayTrackNote;
}
