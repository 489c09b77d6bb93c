#pragma once

// What an item with a playback record tells the playback interpreter about
// one performance of it: where it starts and ends and the record to apply
// (GetPlaybackEvent fills it). Clocks are 480 per quarter.

#include "model/items/TPlayback.h"

struct TPlaybackRequest
{
    // In and out: the interpreter's running clock; an item may move it on
    // by its start offset.
    int runningClock = 0;
    int bar = 0;               // the bar the item stands in
    int startClock = 0;        // the start, offsets included
    int startClock2 = 0;       // the same again (the interpreter keeps one of them moving)
    int slot = 0;
    int voice = 0;
    int endClock = 0;          // in the end bar
    int endClockAcross = 0;    // from the item's bar: the lengths of the bars passed added
    int endBar = 0;
    int endPos = 0;            // the end clock's slot in the end bar
    TPlayback playback {};
};
