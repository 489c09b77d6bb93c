#pragma once

// Where the measures lie in the linear views (the graphic editor, the track
// view and their headers): one strip of measures, the first starting at
// x = 2, each as wide as its linear length at the view's zoom (pixels per
// 200 clocks), the next starting at the previous x plus that width
// truncated. Every linear view reads these functions; none keeps a layout
// of its own. Message thread only.

#include <functional>

class CScore;

// A place in the strip: the measure, the beat within it and the clock
// within the beat and within the measure.
struct TLinearPos
{
    int bar = 0;
    int beat = 0;
    int beatClock = 0;
    int barClock = 0;
};

struct TLinearLayoutLinks
{
    // Whether the main view shows its score view (the editors then follow
    // the linear score's measure widths).
    std::function<bool()> scoreViewShown;
};

extern TLinearLayoutLinks gLinearLayoutLinks;

// The linear editors follow the score: a current score in its linear view
// while the main view shows its score view.
bool IsScoreFollowMode();

// Writes each measure of the current score its linear x and width at a
// zoom; answers the strip's total width (without the 2-pixel start margin),
// 0 without a score or measures.
int LayoutBarPositions (float zoom);

// The place an x of the strip at a zoom shows: before the first measure its
// first clock, past the last measure that measure's last clock; in a pickup
// the left edge is the first clock that holds music. Bar 0, clock 0 without
// a score or measures.
TLinearPos LinearXToPosition (int x, float zoom);

// Removes the installed link.
void ResetLinearLayoutLinks();
