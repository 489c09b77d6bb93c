// The track's output: the mixer insert it plays through and the device its
// voices name.

#include "model/items/CTrack.h"
#include "model/items/TrackOutputLinks.h"

#include <algorithm>

TTrackOutputLinks gTrackOutputLinks;

// The insert at the track's engine index in the current graph, null without.
CInsert* CTrack::GetInsert() const
{
    if (gTrackOutputLinks.getTrackInsert == nullptr || m_engineTrackIndex < 0)
        return nullptr;
    return gTrackOutputLinks.getTrackInsert (m_engineTrackIndex);
}

// Every voice on one device; a built-in player also becomes the insert's only source.
void CTrack::SetVoiceDevices (int id)
{
    if (id == 0 || id == 1)
    {
        if (auto* insert = GetInsert(); insert != nullptr && gTrackOutputLinks.putOnPlayer != nullptr)
            gTrackOutputLinks.putOnPlayer (*insert, id);
    }

    for (auto& voice : m_voices)
        voice.deviceId = id;
}

// A fresh insert; the group is cleared first so the row shows none meanwhile.
CInsert* CTrack::AllocateInstance()
{
    m_engineTrackIndex = -1;
    m_groupBus = -1;
    const int index = gTrackOutputLinks.addTrackInsert != nullptr ? gTrackOutputLinks.addTrackInsert() : -1;

    if (index < 0)
        return nullptr;

    m_engineTrackIndex = index;
    m_groupBus = -1;
    return GetInsert();
}

// The insert is fetched again after AllocateInstance, whose array may have grown.
void CTrack::SetupPlayer (int id, int libraryIndex, int channel, int voice)
{
    const bool hadInsert = GetInsert() != nullptr;
    SetVoiceDevices (-1);
    SetVoicePluginIndexes (-1);

    if (! hadInsert)
        AllocateInstance();

    if (GetInsert() == nullptr || id == -1)
    {
        for (auto& v : m_voices)
        {
            v.channel = 0;
            v.libraryIndex = 0;
        }
        SetSourceBus (0);

        if (auto* insert = GetInsert(); insert != nullptr && gTrackOutputLinks.setInsertChannels != nullptr)
            gTrackOutputLinks.setInsertChannels (*insert, 0, 1, true);
        return;
    }

    if (channel != -1)
        SetVoiceChannel (voice, channel);
    if (libraryIndex != -1)
        for (auto& v : m_voices)
            v.libraryIndex = std::max (libraryIndex, 0);

    if (gTrackOutputLinks.bindPort == nullptr)
        return;
    if (id < 2000)
        gTrackOutputLinks.bindPort (*this, id, false);
    else if (gTrackOutputLinks.bindPort (*this, id, true) == -1 && GetInsert() != nullptr)
        SetVoiceDevices (0);
}

// Bus n is the channel pair 2n, 2n + 1 of a multi-output instrument.
void CTrack::SetSourceBus (int bus)
{
    if (auto* insert = GetInsert(); insert != nullptr && gTrackOutputLinks.setInsertChannels != nullptr)
        gTrackOutputLinks.setInsertChannels (*insert, 2 * bus, 2 * bus + 1, false);
    m_sourceBus = bus;
}

// The track list's row would show it; there is no track view to repaint yet.
void CTrack::SetGroupBus (int bus, bool)
{
    m_groupBus = bus;
}

// Plug-in voices name the device by the node that feeds the insert.
int CTrack::GetDeviceId() const
{
    if (m_voices[0].deviceId < 2000)
        return m_voices[0].deviceId;

    const auto* insert = GetInsert();
    const int node = insert != nullptr && gTrackOutputLinks.getFirstSource != nullptr ? gTrackOutputLinks.getFirstSource (*insert) : -1;
    return node >= 0 ? 2000 + node : -1;
}
