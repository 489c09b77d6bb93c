#pragma once

#include "music/PitchTables.h"

// The insertion position an input tool hands to a new item's
// InitFromPlacement.
struct TPlacement
{
    int voice = 0;             // 0-7
    int clock = 0;             // clocks, 480 per quarter
    int slot = 0;              // 0-1023
    int staff = 0;             // the track's staff, 0 the first
    int staffPos = 0;          // half spaces from the middle line, upward positive
    int noteValue = QUARTER_NOTE_INDEX;         // the tool's value: 0-8 note values, 9-17 the rests of values 0-8
    int numDots = 0;
    int tupletTop = 0;
    int tupletBot = 0;
    bool atPosition = false;   // placed at staffPos on purpose (rests keep it)
    // Notes:
    int pitch = -1;            // MIDI pitch played; -1 placed by clicking a position
    int accidental = 0;        // 0 none, 1 sharp, 2 flat, 3 natural, 4 double sharp, 5 double flat
    bool grace = false;
    int stemMode = 3;          // 0 automatic, 1 up, 2 down, 3 the track's setting for the voice
    int slashEntry = 0;        // 0 none, 1 slash heads, 2 slash heads without stems
    int onVelocity = 100;
    int offVelocity = 64;
    int clocks = CLOCKS_PER_QUARTER; // performed length
};
