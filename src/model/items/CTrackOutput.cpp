// The track's output: the mixer insert it plays through and the device its
// voices name.

#include "model/items/CTrack.h"
#include "model/items/TrackOutputLinks.h"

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
