#pragma once

// What the last item hit test found, read by the drag tasks and the page
// view when a drag begins. The part hit (gHitPart) is the model's.

#include "model/items/HitState.h"

// What was hit on a note or rest: HIT_AREA_HEAD (head or stem handle),
// HIT_AREA_MARK, HIT_AREA_ACCIDENTAL or HIT_AREA_TIMING (a performance bar).
extern int gHitArea;

constexpr int HIT_AREA_HEAD = 0;
constexpr int HIT_AREA_MARK = 3;
constexpr int HIT_AREA_ACCIDENTAL = 14;
constexpr int HIT_AREA_TIMING = 18;

// The modifier keys of the current mouse action, set by the page view.
extern bool gShiftDown;
extern bool gAltDown;
extern bool gCtrlDown;

// The y (view units) at which a note drag took its last step.
extern int gDragLastY;

// Forgets the last hit and the drag state.
void ResetDragState();
