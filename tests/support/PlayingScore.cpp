#include "support/PlayingScore.h"

#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"

#include <cstdint>

// The tempo and the quarter as its note on each bar, the clocks following on.
void PlayingScore::TimeBars (CScore& score, int tempo)
{
    for (int b = 0; b < score.GetNumBars(); ++b)
    {
        CBar* bar = score.GetBar (b);
        bar->m_scoreTime = b * 1920;
        bar->m_tempo = static_cast<std::uint16_t> (tempo);
        bar->m_tempoNoteHead = 3;
    }
}

// The track's play flag and each voice's play flag, device and channel.
void PlayingScore::PlayTrack (CTrack& track, int deviceId, int channel)
{
    track.m_flags |= CTrack::PLAY;
    for (auto& voice : track.m_voices)
    {
        voice.playFlag = 1;
        voice.deviceId = deviceId;
        voice.channel = static_cast<std::uint8_t> (channel);
    }
}
