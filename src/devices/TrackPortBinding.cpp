// A track's mixer bus bound to the port its voices play on.

#include "devices/TrackPortBinding.h"

#include "audio/CAudioEngine.h"
#include "devices/DevicePortLinks.h"
#include "model/items/CTrack.h"

namespace
{
    // The mark changed between a disconnect and a connect, so the wires
    // follow it.
    void MarkMidiOnly (CInsert& bus, bool midiOnly)
    {
        if (bus.m_midiOnly == midiOnly)
            return;
        bus.Disconnect();
        bus.m_midiOnly = midiOnly;
        bus.Connect();
    }
}

// The graph keeps 0 for a player node not yet made.
int GetBuiltInPlayerNode (int player)
{
    const auto* graph = gAudioEngine != nullptr ? gAudioEngine->GetCurrentGraph() : nullptr;
    const int node = graph != nullptr && (player == 0 || player == 1) ? graph->m_gmPlayerNode[player] : 0;
    return node > 0 ? node : -1;
}

// A further audio-node source; MIDI and built-in ports go their own way.
int SetTrackAudioSource (CTrack& track, int port)
{
    auto* bus = track.GetInsert();

    if (bus == nullptr)
        return -1;

    track.SetVoiceDevices (port);

    if (port < kFirstPluginPort)
        return SetTrackMidiPort (track, port);
    if (port < kFirstAudioNodePort)
        return -1;

    const int node = port - kFirstAudioNodePort;
    MarkMidiOnly (*bus, false);
    bus->m_playerNode = -1;
    bus->AddSource (node);
    bus->m_sourceNode = node;
    return node;
}

// Every old source dropped before the new one comes in.
int ReplaceTrackSources (CTrack& track, int port)
{
    if (port < kFirstPluginPort)
        return SetTrackMidiPort (track, port);

    auto* bus = track.GetInsert();

    if (bus == nullptr)
        return -1;

    bus->m_playerNode = -1;
    bus->Disconnect();
    bus->m_midiOnly = false;
    bus->m_sources.fill (-1);
    bus->Connect();

    if (port >= kFirstAudioNodePort)
        return SetTrackAudioSource (track, port);

    const int node = gDevicePortLinks.createInstrumentNode != nullptr ? gDevicePortLinks.createInstrumentNode (port - kFirstPluginPort) : -1;

    if (node == -1)
        return -1;

    track.SetVoiceDevices (port);
    track.SetVoicePluginIndexes (node);
    bus->AddSource (node);
    bus->m_sourceNode = node;
    return node;
}

// A built-in player feeds the bus itself; a MIDI output is remembered as the source.
int SetTrackMidiPort (CTrack& track, int port)
{
    auto* bus = track.GetInsert();

    if (bus == nullptr)
        return -1;

    if (port >= 0 && port < kFirstPluginPort)
        MarkMidiOnly (*bus, true);
    track.SetVoiceDevices (port);

    if (port < 0)
        return -1;
    if (port == 0 || port == 1)
        return GetBuiltInPlayerNode (port);

    bus->AddSource (-1);
    bus->m_sourceNode = port;
    return port;
}

// As the device change left the track: its voice 0's source node and device.
void RouteTrackSound (CTrack& track, int sourceNode, int device)
{
    auto* bus = track.GetInsert();

    if (bus == nullptr)
        return;

    if (sourceNode == -1)
    {
        MarkMidiOnly (*bus, true);
        SetTrackMidiPort (track, device);
        return;
    }

    bus->m_playerNode = -1;
    bus->Disconnect();
    bus->m_midiOnly = false;
    bus->m_sources.fill (-1);
    bus->Connect();
    bus->AddSource (sourceNode);
    bus->m_sourceNode = sourceNode;
}
