#pragma once

// What a score needs to sound in a playback or export test: its bars timed
// at one tempo and a track whose voices all play on one device and channel.

class CScore;
struct CTrack;

namespace PlayingScore
{
    // Every bar of 4/4 at that tempo (hundredths of a beat a minute, the
    // quarter its beat), each starting 1920 clocks after the one before.
    void TimeBars (CScore& score, int tempo);

    // The track plays, every voice of it on that device and channel (0-15).
    void PlayTrack (CTrack& track, int deviceId, int channel);
}
