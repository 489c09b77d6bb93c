#pragma once

// The time line and the loop band of one measure (CBar), drawn through
// gArtist above the measure's staves: the film hit points that fall into it,
// its time code, the ruler with the measure number and beat ticks, the
// tempo values of its tempo marks, and, while the transport loops, the band
// over the measures of the loop. It keeps nothing of its own; the measure's
// methods of the same names call it.

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

#include "model/items/HitState.h"
#include "model/score/BarEditLinks.h"

struct CBar;
class CScore;
struct TLoopRange;

// The loop switch (gLoopOn) is kept with the measure's edit links, the
// loop drag's offsets (gLoopStartOffset, gLoopEndOffset) with the hit state.

// What the time line asks of the hit-point items, which are built on the
// score model: the times of the hit points of a (main) score, milliseconds,
// the drawing of one of them at a clock and slot of the current measure,
// and its bounds there (view units). While a link is missing the measure
// draws no hit points and its hit test finds none.
struct TTimeLineLinks
{
    std::vector<int> (*getHitPointTimes) (const CScore& mainScore) = nullptr;
    void (*drawHitPoint) (const CScore& mainScore, int index, int clock, int slot) = nullptr;
    juce::Rectangle<int> (*getHitPointBounds) (const CScore& mainScore, int index, int clock, int slot) = nullptr;
};

extern TTimeLineLinks gTimeLineLinks;

// The loop off, no drag offsets, no links.
void ResetTimeLineGlobals();

class CBarTimeLine
{
public:
    explicit CBarTimeLine (CBar& bar) : m_bar (bar) {}

    // The hit points, time code, ruler and tempo values of the measure.
    void DrawTimeCode();
    // The loop band (or the lone marker of a loop inside the measure).
    void DrawLoop (const TLoopRange& loop);
    // Calls f (index, clock, slot) for each hit point of the main score
    // whose time falls into the measure, in the list's order, until f
    // answers true; answers whether it did. Nothing without the links.
    bool ForEachHitPoint (const std::function<bool (int index, int clock, int slot)>& f);

private:
    // The hit points of the main score that fall into the measure.
    void DrawHitPoints();
    // The ruler at y0: its line, the measure number and the beat ticks.
    void DrawRuler (float y0, float fontSize);
    // The tempo values above the ruler.
    void DrawTempos (float y, float fontHeight);

    CBar& m_bar;
};
