/*
 * Gathers what is needed to describe one voice of a track into a value returned to the caller.
 */
#include "tasks/edit/TItemVoiceSound.h"

#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"

#include <algorithm>

// Read from the track's voice records; the voice is clamped to 0-7.
TItemVoiceSound TItemVoiceSound::Of (CTrack& track, int voice)
{
    const int v = std::clamp (voice, 0, CTrack::NUM_VOICES - 1);
    // A reference, so an index of 1001 is zeroed in the track itself; 1000 is kept.
    TTrackVoice& record = track.m_voices[v];
    if (record.libraryIndex > MAX_LIBRARY_INDEX)
        record.libraryIndex = 0;

    TItemVoiceSound sound;
    sound.deviceId = track.m_voices[0].deviceId;
    sound.libraryIndex = record.libraryIndex;
    sound.channel = record.channel;
    sound.voiceName = CTrackNames::GetVoiceNameRefreshed (track, v);
    return sound;
}
