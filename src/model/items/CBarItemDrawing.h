#pragma once

// What every bar item does when it is drawn, dragged or hit-tested, unless
// its class answers differently: an item whose span runs on into later
// systems is drawn (clipped) on its own system, and its dragging, hit tests
// and repaints repeat on every system of the span with the measures of its
// start re-attached, one system after the other, in front of each system.
// It keeps nothing of its own; CBarItem's operations call it.

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>

#include "model/items/HitState.h"

struct CBar;
struct CBarItem;

// The most measures a span is followed through.
constexpr int MAX_SPAN_BARS = 1024;

class CBarItemDrawing
{
public:
    explicit CBarItemDrawing (CBarItem& item) : m_item (item) {}

    // Draws the item: its body alone when it ends in the current system,
    // else clipped to the current system (hidden items only where the score
    // shows them, in the hidden colour).
    void Draw();
    // Draws the item while it is dragged: on every system of its span when
    // it reaches past the current one, else once with its drag anchor.
    void DrawDragging();
    // Whether the point hits the item on its own system or (page view) on a
    // later system of its span. A span past the score's end is clamped to
    // the last measure first.
    bool HitTest (juce::Point<int> point);
    // Whether the item's staff (its track's, or the system's first shown
    // staff for a bar-wide item) is shown and the item is not a hidden one
    // that the score does not show.
    bool IsVisible() const;
    // Makes the item's staff on the current system current: its track's
    // staff for a track item (the current track-bar's track), else the
    // system's first shown staff. A system drawn as the continuation of an
    // earlier measure's item is current before its track's staff is, so
    // the item must find its staff there itself.
    void LinkStaff();
    // The marker of an item class without a drawing of its own: a box over
    // the staff at the item's slot (screen only).
    void DrawMarker();
    // The anchor line from the drop point towards the staff.
    void DrawDragAnchor (int y);

    // Runs the operation for the current system, then, when the item's span
    // reaches later systems, once for each of them with the measures from
    // the item's own up to that system moved in front of it (gContinuation
    // 1, 2, ...). Every measure's xPos, width and system and the drawing
    // chain are put back on every path, exceptions included. Answers true
    // as soon as an operation does.
    bool ForEachSystem (const std::function<bool()>& operation);

private:
    // Whether the item's end measure lies in the current system.
    bool EndsInCurrentSystem() const;

    CBarItem& m_item;
};
