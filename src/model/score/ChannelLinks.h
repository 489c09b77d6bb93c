#pragma once

// How the score sends a track voice's sound settings to its device and
// channel. The engine's device links install the entry at start-up
// (InstallEngineDeviceLinks: CTrack::SendVoiceSettings through the MIDI
// hub); until then settings are only stored and nothing is sent.

#include <functional>

struct CTrack;

struct TChannelLinks
{
    // Sends the voice's stored bank and program, volume, pan, reverb,
    // chorus, modulation and expression.
    std::function<void (CTrack& track, int voice)> sendVoiceSettings;
};

extern TChannelLinks gChannelLinks;

// Sends a voice's settings through the installed entry; nothing without one.
void SendVoiceSettings (CTrack& track, int voice);

// Removes the installed entry.
void ResetChannelLinks();
