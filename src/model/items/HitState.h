#pragma once

#include "render/CRect.h"

// What the last hit test found and what the running drag does, read by the
// page view, the drag tasks and the items' drag steps. Message thread only.

struct CBar;
struct CScoreItem;

// The part, head, mark or handle hit: WHOLE_ITEM_PART (-32767) the whole
// item, 0 the start, 100 the end handle, -2 a note's stem handle, otherwise a
// number of the item's class (a note's head part, a mark's index, a
// bracket's slot, a staff-group name's index, a measure element's number
// within its kind, a spanner's shape point). The items' HitTestPart writes
// it; BeginDrag, MoveTo and the drops read it.
extern int gHitPart;
// What else the hit names: the staff of a bracket hit, or the kind of
// measure element hit (gHitIndex, -1 before an item test); and the last
// staff whose top line lies at or above the point (gHitIndex2; -1 when no
// bracket was hit).
extern int gHitIndex;
extern int gHitIndex2;
// The measure that was tested or hit, and the item hit (the measure itself
// for one of its own elements; null when an item test found nothing).
extern CBar* gHitBar;
extern CScoreItem* gHitItem;
// What the page view's last press hit, as CScoreHitTest numbers it (0
// nothing, 1 a page item, 2 a measure element ...); with a page item,
// gHitItem is that item. "Set Color" colours a pressed page item.
extern int gHitKind;
// The bounds of a hit film hit point, view units.
extern CRect gHitRect;
// How far the loop markers are being dragged beyond their measure's edge,
// view units; 0 while no drag runs.
extern int gLoopStartOffset;
extern int gLoopEndOffset;

// The running drag moves the whole item, not one handle.
extern bool gDragWhole;
// The copy modifier is held: the drop makes a copy.
extern bool gCopyDrag;
// The page point an item's drawing records as the anchor of its drag
// feedback line, and whether it is the item's start.
extern int gTextAnchorX;
extern int gTextAnchorY;
extern bool gAnchorIsStart;
// The item whose own drag is running, for items drawn apart while they
// are dragged (null when none), and how far the drag has carried it across
// so far (offset units), for items that add the movement only at the drop.
extern const CScoreItem* gDraggedItem;
extern int gDragDisplacementH;

// A dragged ottava's (gDraggedItem) drag totals of the start and the end
// (offset units); 0 between drags.
extern int gOttavaStartDrag;
extern int gOttavaEndDrag;
// A dragged hairpin's or expression's (gDraggedItem) drag totals of the
// start and the end (offset units; an ending's start in score units); 0
// between drags.
extern int gSpanStartDrag;
extern int gSpanEndDrag;
// Free placement: an item dropped on a page stays where it was let go
// instead of snapping to the page's grid.
extern bool gFreePlacement;
// In a part score, items are shown where the main score has them: their
// part-score (child) offsets are not applied.
extern bool gShowMainPositions;

// Forgets the last hit and the drag's state.
void ResetHitState();
