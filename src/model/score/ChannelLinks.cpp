#include "model/score/ChannelLinks.h"

TChannelLinks gChannelLinks;

// The voice's settings out through the engine's entry, when installed.
void SendVoiceSettings (CTrack& track, int voice)
{
    if (gChannelLinks.sendVoiceSettings != nullptr)
        gChannelLinks.sendVoiceSettings (track, voice);
}

// Forgets the installed entry.
void ResetChannelLinks()
{
    gChannelLinks = TChannelLinks {};
}
