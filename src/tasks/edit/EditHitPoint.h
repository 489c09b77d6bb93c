#pragma once

// "Edit Hit Point": the hit-point dialog over one of the main score's film
// hit points (its title and its time as a time code in the score's
// frame-rate type). Done files one undo step holding the hit-point list:
// the title is stored cut on a whole character within 63 bytes, the time
// read back with the exact inverse of the time code shown (so a time left
// as shown keeps its milliseconds), and the record replaces the hit point
// of the index, or is appended for an index at or past the end, or (a
// negative index) is not stored and nothing is filed. Cancel changes
// nothing.

#include "render/TimeHelpers.h"

#include <juce_graphics/juce_graphics.h>

// What the dialog shows and edits.
struct THitPointEdit
{
    juce::String title;             // the title box
    TSmpteTime time;                // hours, minutes, seconds and frames
    int rateType = 0;               // the score's frame-rate type (MsToSmpte's)
    juce::Point<int> screenPoint;   // where the call-out points
};

// Runs the edit of the main score's hit point of the index; true on Done.
bool EditHitPoint (int index, juce::Point<int> screenPoint);
