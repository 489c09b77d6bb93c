#pragma once

#include <functional>

class CTransport;

// MIDI remote control of the transport and the mixer. The MIDI input thread
// only leaves what it received (audio/PendingTransportInput) and wakes the
// transport, which carries it out on the message thread (RunTransportRemote);
// while a takeover counts down the transport ticks every 20 ms.

// Soft-takeover counters: [0] for controllers 12-20 (pans and the master
// control), [1] for 30-37 (volume faders); an engaged control counts down
// from 50 ticks.
extern int gTakeoverCounters[2][9];

// What the remote control needs of the mixer and the main view, installed
// by them; without them the mixer controls do nothing.
struct TRemoteMixerLinks
{
    std::function<int()> getPage;                               // the first strip's page of 8
    std::function<void (int pages)> scrollStrips;               // -1 back, 1 forward
    std::function<double (int strip)> getVolume;                // 0-127
    std::function<void (int strip, double value)> setVolume;
    std::function<double (int strip)> getPan;                   // 0-127
    std::function<void (int strip, double value)> setPan;
    std::function<double()> getMasterGain;                      // 0-1
    std::function<void (double gain)> setMasterGain;
    std::function<bool()> mixerShown;
    std::function<void (bool show)> showMixer;
    std::function<void()> refreshTrackDeviceName;
};

extern TRemoteMixerLinks gRemoteMixerLinks;

// One tick's remote work: the pending machine command, the takeover
// counters and the pending controller. Nothing while a score file is being
// written or read, or without a current score: the messages wait.
void RunTransportRemote (CTransport& transport);

// Counters 0, the first Undo next, no links (what is pending has its own
// reset, ResetPendingTransportInput).
void ResetTransportRemote();
