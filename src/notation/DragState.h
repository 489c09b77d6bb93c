#pragma once

// What the last item hit test found, read by the drag tasks and the page
// view when a drag begins.

// The part, head, mark or handle hit: WHOLE_ITEM_PART (-32767) the whole
// item, 0 the start, 100 the end handle, -2 a note's stem handle, otherwise a
// number of the item's class (a note's head part, a mark's index).
extern int gHitPart;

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
