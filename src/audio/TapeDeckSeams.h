#pragma once

#include <atomic>
#include <functional>

// What the application shell hands the playback engine before the engine is
// built: the transport state, the play range and the record and play
// commands. Until the engine exists a command only reaches the installed
// handler (tests record them there); the transport state stays stopped.

// The transport state: 0 stopped, 1 playing, 2 recording.
extern std::atomic<int> gPlayState;

// The range the next playback covers: start measure and clock, end measure
// and clock (0x7FFF, 0x7FFF is the end of the score).
struct TPlayRange
{
    int startBar = 0;
    int startClock = 0;
    int endBar = 0x7FFF;
    int endClock = 0x7FFF;
};

extern TPlayRange gPlayRange;

// The sequencer's tempo percent of playback (25 and above).
extern std::atomic<int> gTempoPercent;

// Gives a transport command (play 0x3002, stop 0x3003, ...) to the tape deck.
extern std::function<void (int command)> gTapeDeckHandler;
void HandleRecordCommand (int command);

// Recording keeps both hands of a keyboard (the record menu's switch).
extern bool gRecordBothHands;

// Start values, no handler.
void ResetTapeDeckSeams();
