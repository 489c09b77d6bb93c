#pragma once

#include <atomic>

// Transport commands and remote controls that arrive as MIDI input. The MIDI
// input thread only leaves them here (CMidi::HandleMidiInput) and wakes the
// message thread through the wake the transport installs, which takes and
// carries them out there. A new message overwrites one not yet taken.

// The machine-control command not yet carried out: 0 none, 1 stop, 2 play,
// 4 fast forward, 5 rewind, 6 record strobe, 7 record exit, others as
// received.
extern std::atomic<int> gPendingTransportCommand;
// The transport keyboard's control not yet carried out (0 none) and its
// value; written and taken as a pair (PostPendingControl, TakePendingControl)
// so that a tick never pairs one message's number with another's value.
extern std::atomic<int> gPendingControl;
extern std::atomic<int> gPendingControlValue;
// Controller 108 (Shift) of the transport keyboard is held.
extern std::atomic<bool> gLX61Shift;
// Controller 29 (mode) is held: the master control and the track buttons
// act on master volume and mute instead of pan and solo.
extern std::atomic<bool> gLX61Mode;

// Leaves a machine-control command and wakes the message thread (MIDI thread).
void PostPendingCommand (int command);
// Leaves a control and its value and wakes the message thread (MIDI thread).
void PostPendingControl (int number, int value);
// The function that wakes the message thread to take what is pending,
// called on the MIDI thread after each message left; null for none.
void SetPendingInputWake (void (*wake)());
// Takes the pending control and its value, clearing both: false when none.
bool TakePendingControl (int& number, int& value);

// Nothing pending, Shift and mode released.
void ResetPendingTransportInput();
