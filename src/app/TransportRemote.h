#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

class CTransport;

// MIDI remote control of the transport and the mixer. The MIDI input thread
// only leaves what it received here; the transport's 20 ms tick carries it
// out on the message thread (RunTransportRemote).

// The machine-control command not yet carried out: 0 none, 1 stop, 2 play,
// 4 fast forward, 5 rewind, 6 record strobe, 7 record exit.
extern std::atomic<int> gPendingMachineCommand;
// The last transport-keyboard controller message not yet carried out, its
// number and value packed into one word (see PostRemoteController), so that
// a tick never pairs one message's number with another's value.
extern std::atomic<std::uint32_t> gPendingController;
// Shift of the transport keyboard (controller 108 held).
extern std::atomic<bool> gControllerShift;
// Controller 29 held: the master control and track buttons act on master
// volume and mute instead of pan and solo.
extern std::atomic<bool> gControllerMixerMode;

// Soft-takeover counters: [0] for controllers 12-20 (pans and the master
// control), [1] for 30-37 (volume faders); an engaged control counts down
// from 50 ticks.
extern int gTakeoverCounters[2][9];

// Leaves a controller message for the next tick (MIDI thread); the number 0
// means none.
void PostRemoteController (int number, int value);
// Takes the pending controller message, clearing it: false when none.
bool TakeRemoteController (int& number, int& value);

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

// Nothing pending, counters 0, the first Undo next, no links.
void ResetTransportRemote();
