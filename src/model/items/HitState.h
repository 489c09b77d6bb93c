#pragma once

// What the last hit test found and what the running drag does, read by the
// page view, the drag tasks and the items' drag steps. Message thread only.

// The part, head, mark or handle hit: WHOLE_ITEM_PART (-32767) the whole
// item, 0 the start, 100 the end handle, -2 a note's stem handle, otherwise a
// number of the item's class (a note's head part, a mark's index, a
// bracket's slot, a staff-group name's index, a spanner's shape point). The
// items' HitTestPart writes it; BeginDrag, MoveTo and the drops read it.
extern int gHitPart;
// What else the hit names: the staff of a bracket hit (gHitIndex) and the
// last staff whose top line lies at or above the point (gHitIndex2; -1 when
// no bracket was hit).
extern int gHitIndex;
extern int gHitIndex2;

// The running drag moves the whole item, not one handle.
extern bool gDragWhole;
// The copy modifier is held: the drop makes a copy.
extern bool gCopyDrag;
// The page point an item's drawing records as the anchor of its drag
// feedback line, and whether it is the item's start.
extern int gTextAnchorX;
extern int gTextAnchorY;
extern bool gAnchorIsStart;

// Forgets the last hit and the drag's state.
void ResetHitState();
