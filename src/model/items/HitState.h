#pragma once

// What the last hit test found, read by the page view and the drag tasks.
// Message thread only.

// The part, head, mark or handle hit: WHOLE_ITEM_PART (-32767) the whole
// item, 0 the start, 100 the end handle, -2 a note's stem handle, otherwise a
// number of the item's class (a note's head part, a mark's index, a
// bracket's slot, a staff-group name's index).
extern int gHitPart;
// What else the hit names: the staff of a bracket hit (gHitIndex) and the
// last staff whose top line lies at or above the point (gHitIndex2; -1 when
// no bracket was hit).
extern int gHitIndex;
extern int gHitIndex2;

// Forgets the last hit.
void ResetHitState();
