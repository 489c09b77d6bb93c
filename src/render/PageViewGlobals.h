#pragma once

#include "render/CArtist.h"
#include "render/CRect.h"

#include <juce_core/juce_core.h>

struct CStaff;

// What every page pane of the page view shares while the mouse works on a
// page: the area being painted, the rubber band of a drag-select or zoom
// drag and the points of a MIDI-data curve being drawn. One set for all
// panes, on the message thread.

// The page area being painted, view units: the same fact as gUpdateRect,
// which the bar and system drawing reads to skip what lies outside it.
inline CRect& gClipRect = gUpdateRect;
// The rubber band, in view units of page gRubberPage; width or height 0
// means none.
extern CRect gRubberRect;
extern int gRubberPage;
// The points of a data curve being drawn, page view units.
extern juce::Array<juce::Point<int>> gDataPoints;
// The press point that started the curve.
extern juce::Point<int> gDataOrigin;
// The curve is drawn as a straight line from its first to its last point.
extern bool gDataStraight;
// The staff under the curve (not owned) and its staff row within the track.
extern CStaff* gDataStaff;
extern int gDataStaffRow;

// No rubber band, no curve.
void ResetPageViewGlobals();
