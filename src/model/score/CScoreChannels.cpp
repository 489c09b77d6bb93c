#include "model/score/CScoreChannels.h"

#include "model/items/CTrack.h"
#include "model/items/TemplatePreview.h"
#include "model/items/TrackOutputLinks.h"
#include "model/score/CScore.h"
#include "model/score/ChannelLinks.h"

#include <algorithm>

// Inserts a score file brought with it are kept: only tracks the graph has
// no insert for get a new one, and one on a built-in player is fed by it.
void CScoreChannels::CreateTrackInstances (bool resetDevices)
{
    if (gPreviewOpen)
        return;

    if (gTrackOutputLinks.showScoreGraph != nullptr)
        gTrackOutputLinks.showScoreGraph (m_score);

    for (int t = 0; t < m_score.GetNumTracks(); ++t)
    {
        CTrack& track = *m_score.GetTrack (t);
        const bool made = track.GetInsert() == nullptr && track.AllocateInstance() != nullptr;

        if (resetDevices)
            track.SetVoiceDevices (0);
        else if (made && (track.m_voices[0].deviceId == 0 || track.m_voices[0].deviceId == 1))
            track.SetVoiceDevices (track.m_voices[0].deviceId);
    }
}

// Soloed voices play while any is soloed, else every voice not muted.
void CScoreChannels::UpdateTrackFlags()
{
    constexpr std::uint8_t VOICE_MUTED = 0x01;
    constexpr std::uint8_t VOICE_SOLOED = 0x02;
    bool anySolo = false;
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
    {
        const CTrack& track = *m_score.GetTrack (t);
        anySolo = anySolo || (track.m_flags & CTrack::SOLO) != 0;
        for (const TTrackVoice& voice : track.m_voices)
            anySolo = anySolo || (voice.voiceSoloMute & VOICE_SOLOED) != 0;
    }
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
    {
        CTrack& track = *m_score.GetTrack (t);
        // The track's play bit starts as its solo bit; a playing voice sets it.
        bool trackPlays = (track.m_flags & CTrack::SOLO) != 0;
        for (TTrackVoice& voice : track.m_voices)
        {
            const bool soloed = (track.m_flags & CTrack::SOLO) != 0 || (voice.voiceSoloMute & VOICE_SOLOED) != 0;
            const bool muted = (track.m_flags & CTrack::MUTE) != 0 || (voice.voiceSoloMute & VOICE_MUTED) != 0;
            const bool plays = ! muted && (soloed || ! anySolo);
            voice.playFlag = plays ? 1 : 0;
            trackPlays = trackPlays || plays;
        }
        track.m_flags = static_cast<std::uint8_t> (trackPlays ? (track.m_flags | CTrack::PLAY)
                                                              : (track.m_flags & ~CTrack::PLAY));
    }
}

// A voice's sound to the voices of other tracks sharing its device and channel.
void CScoreChannels::SyncChannelSettings (int track, int voice)
{
    CTrack* source = m_score.GetTrack (track);
    if (source == nullptr)
        return;
    const TTrackVoice& from = source->m_voices[std::clamp (voice, 0, CTrack::NUM_VOICES - 1)];
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
    {
        CTrack& other = *m_score.GetTrack (t);
        if (&other == source)
            continue;
        for (int v = 0; v < CTrack::NUM_VOICES; ++v)
        {
            TTrackVoice& to = other.m_voices[v];
            if (to.deviceId != from.deviceId || to.channel != from.channel)
                continue;
            const bool changed = to.patchId != from.patchId || to.volume != from.volume || to.pan != from.pan
                || to.reverb != from.reverb || to.chorus != from.chorus || to.modulation != from.modulation
                || to.expression != from.expression;
            if (! changed)
                continue;
            to.patchId = from.patchId;
            to.volume = from.volume;
            to.pan = from.pan;
            to.reverb = from.reverb;
            to.chorus = from.chorus;
            to.modulation = from.modulation;
            to.expression = from.expression;
            SendVoiceSettings (other, v);
        }
    }
}
// A track's device: voice 0's below the plug-ins, else 2000 plus its
// plug-in instance (-1 without one); -1 for a track that is not there.
int CScoreChannels::GetTrackDeviceId (int track)
{
    const CTrack* owner = m_score.GetTrack (track);
    if (owner == nullptr)
        return -1;
    const TTrackVoice& voice = owner->m_voices[0];
    if (voice.deviceId < FIRST_PLUGIN_DEVICE)
        return voice.deviceId;
    return voice.pluginIndex < 0 ? -1 : FIRST_PLUGIN_DEVICE + voice.pluginIndex;
}

// Gives every other voice on the track's device and channel this voice's
// channel settings, each only where it is set and differs.
void CScoreChannels::SyncSharedChannel (int track, int voice)
{
    CTrack* source = m_score.GetTrack (track);
    if (source == nullptr)
        return;
    const int sourceIndex = track < 0 ? m_score.GetContext().m_track : track;
    const int v = voice < 1 ? 0 : std::min (voice, CTrack::NUM_VOICES - 1);
    const int device = GetTrackDeviceId (sourceIndex);
    const TTrackVoice from = source->m_voices[v];

    const auto take = [] (std::int8_t& to, std::int8_t value, bool& changed) {
        if (value != -1 && to != value)
        {
            to = value;
            changed = true;
        }
    };
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
    {
        if (GetTrackDeviceId (t) != device)
            continue;
        CTrack& other = *m_score.GetTrack (t);
        for (int i = 0; i < CTrack::NUM_VOICES; ++i)
        {
            if (&other == source && i == v)
                continue;
            TTrackVoice& to = other.m_voices[i];
            if (to.channel != from.channel)
                continue;
            bool changed = false;
            if (from.patchId != -1 && to.patchId != -1)
            {
                const int program = to.patchId & 0xFF;
                int patch = (from.patchId & ~0xFF) | program;
                const int fromProgram = from.patchId & 0xFF;
                if (fromProgram != 255 && program != 255 && fromProgram != program)
                    patch = (patch & ~0xFF) | fromProgram;
                if (patch != to.patchId)
                {
                    to.patchId = patch;
                    changed = true;
                }
            }
            take (to.volume, from.volume, changed);
            take (to.pan, from.pan, changed);
            take (to.reverb, from.reverb, changed);
            take (to.chorus, from.chorus, changed);
            take (to.modulation, from.modulation, changed);
            take (to.expression, from.expression, changed);
            if (changed)
                SendVoiceSettings (other, i);
        }
    }
}

// A device id of an audio node resolves to the device of the track whose
// voice 0 holds that node; lower ids stay as they are.
int CScoreChannels::TrackIdToIndex (int device)
{
    if (device < FIRST_NODE_DEVICE)
        return device;
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
        if (m_score.GetTrack (t)->m_voices[0].pluginIndex == device - FIRST_NODE_DEVICE)
            return GetTrackDeviceId (t);
    return -1;
}

// The channels the tracks of a device leave free (1) or take (0); the
// lowest free one, or -1. Channels outside 0-15 mark nothing.
int CScoreChannels::GetTrackSetFlags (int& device, std::uint8_t flags[NUM_CHANNELS])
{
    device = TrackIdToIndex (device);
    std::fill (flags, flags + NUM_CHANNELS, std::uint8_t { 1 });
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
    {
        if (TrackIdToIndex (GetTrackDeviceId (t)) != device)
            continue;
        const CTrack& track = *m_score.GetTrack (t);
        if (track.m_voices[0].pluginIndex == -1)
            flags[DRUM_CHANNEL] = 0;
        for (const TTrackVoice& voice : track.m_voices)
            if (voice.channel < NUM_CHANNELS)
                flags[voice.channel] = 0;
    }
    for (int c = 0; c < NUM_CHANNELS; ++c)
        if (flags[c] != 0)
            return c;
    return -1;
}