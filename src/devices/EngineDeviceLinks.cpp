// The audio engine's answers behind the device and track-output links.

#include "devices/EngineDeviceLinks.h"

#include "audio/CAudioEngine.h"
#include "devices/DeviceDefinitionLoader.h"
#include "devices/DevicePortLinks.h"
#include "devices/TrackPortBinding.h"
#include "model/items/TrackOutputLinks.h"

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

    // The port binding by the kind of change.
    int BindPort (CTrack& track, int port, bool replace)
    {
        return replace ? ReplaceTrackSources (track, port) : SetTrackMidiPort (track, port);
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
    gTrackOutputLinks.addTrackInsert = AddCurrentTrackInsert;
    gTrackOutputLinks.setInsertChannels = SetInsertChannels;
    gTrackOutputLinks.getFirstSource = FirstSource;
    gTrackOutputLinks.bindPort = BindPort;
    gAudioEngineLinks.loadDeviceDefinitions = LoadDeviceDefinitions;
}
