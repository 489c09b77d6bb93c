#pragma once

// The score's tracks as they sound: each track's insert and the devices its
// voices play on, the play flags from mute and solo, and the voices of
// different tracks that share a device and channel (their sound settings
// carried over to each other, each changed voice sent through
// gChannelLinks) with the channels of a device still free. The score keeps
// the calls (CScore::UpdateTrackFlags, ...); this class does the work and
// keeps nothing of its own.

#include <cstdint>

class CScore;

class CScoreChannels
{
public:
    explicit CScoreChannels (CScore& score) : m_score (score) {}

    // Number of MIDI channels a device offers (the flag set of GetTrackSetFlags).
    static constexpr int NUM_CHANNELS = 16;
    // Device ids from here on are nodes of the score's audio graph.
    static constexpr int FIRST_NODE_DEVICE = 3000;
    static constexpr int FIRST_PLUGIN_DEVICE = 2000;
    // The channel drum sounds play on when no plug-in takes the track.
    static constexpr int DRUM_CHANNEL = 9;

    void CreateTrackInstances (bool resetDevices);
    void UpdateTrackFlags();
    void SyncChannelSettings (int track, int voice);
    void SyncSharedChannel (int track, int voice);
    int GetTrackSetFlags (int& device, std::uint8_t flags[NUM_CHANNELS]);
    int TrackIdToIndex (int device);

private:
    // A track's device as GetTrackSetFlags compares them: voice 0's below
    // the plug-ins, else 2000 plus its plug-in instance (-1 without one).
    int GetTrackDeviceId (int track);

    CScore& m_score;
};
