#pragma once

// The insertion position an input tool hands to a new item's
// InitFromPlacement.
struct TPlacement
{
    int voice = 0;             // 0-7
    int clock = 0;             // clocks, 480 per quarter
    int slot = 0;              // 0-1023
    int staff = 0;             // the track's staff, 0 the first
    int staffPos = 0;          // half spaces from the middle line, upward positive
    int noteValue = 3;         // the tool's value: 0-8 note values, 9-17 the rests of values 0-8
    int numDots = 0;
    int tupletTop = 0;
    int tupletBot = 0;
    bool atPosition = false;   // placed at staffPos on purpose (rests keep it)
    bool grace = false;        // the tool enters grace notes
};
