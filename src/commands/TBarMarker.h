#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

// One notable thing of a measure, as the bar-marker menu and the track
// view's marker header list it.
struct TBarMarker
{
    // What the marker stands for.
    static constexpr int KIND_TEXT = 0;          // text, rehearsal mark or hit point
    static constexpr int KIND_FIRST_ENDING = 1;
    static constexpr int KIND_FINAL_ENDING = 2;
    static constexpr int KIND_BEGIN_REPEAT = 3;
    static constexpr int KIND_END_REPEAT = 4;
    static constexpr int KIND_KEY = 5;
    static constexpr int KIND_METER = 6;
    // The clock of things at the measure's end.
    static constexpr int END_CLOCK = 32767;

    juce::String text;
    int kind = 0;
    int bar = 0;            // the measure asked for (-1 included)
    int clock = 0;          // position in the measure, clocks
    int hitPoint = -1;      // index in the score's hit points (hit points only)
    double hitTime = 0.0;   // milliseconds (hit points only)
};

// The names of a measure's repeat and jump items by their kind (0 "Segno"
// to 10 "Final Ending").
extern const std::array<const char*, 11> gJumpItemNames;

// Appends the markers of a measure of the current score (-1: the cursor's)
// in the order: meter (measure 0 or a new meter), begin repeat and left
// double bars, the first two repeat or jump items, marker texts and
// rehearsal marks, hit points, key signatures of the first track, end
// repeat and right double bar. The double bars carry the kind of the entry
// before them. Nothing without a current score or for a measure outside it.
void BuildBarMarkers (std::vector<TBarMarker>& markers, int bar);
