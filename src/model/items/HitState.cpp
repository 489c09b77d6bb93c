/*
 * Holds the shared state of hit testing and dragging as plain globals, with one function that
 * returns each to its starting value; a variable added here needs a line there too, or its old
 * value outlives the reset.
 */
#include "model/items/HitState.h"

int gHitPart = 0;
int gHitIndex = 0;
int gHitIndex2 = 0;
bool gDragWhole = false;
bool gCopyDrag = false;
int gTextAnchorX = 0;
int gTextAnchorY = 0;
bool gAnchorIsStart = false;
CBar* gHitBar = nullptr;
CScoreItem* gHitItem = nullptr;
int gHitKind = 0;
CRect gHitRect;
int gLoopStartOffset = 0;
int gLoopEndOffset = 0;
int gOttavaStartDrag = 0;
int gOttavaEndDrag = 0;
int gSpanStartDrag = 0;
int gSpanEndDrag = 0;
bool gFreePlacement = false;
bool gShowMainPositions = false;
const CScoreItem* gDraggedItem = nullptr;
int gDragDisplacementH = 0;

// Nothing hit, no drag.
void ResetHitState()
{
    // 0 also stands for an item's start, so "nothing hit" is told by gHitKind and gHitItem, not by
    // this.
    gHitPart = 0;
    gHitIndex = 0;
    gHitIndex2 = 0;
    gDragWhole = false;
    gCopyDrag = false;
    gTextAnchorX = 0;
    gTextAnchorY = 0;
    gAnchorIsStart = false;
    // Only the pointers are cleared; the measure and item themselves are not deleted.
    gHitBar = nullptr;
    gHitItem = nullptr;
    gHitKind = 0;
    gHitRect = CRect();
    gDraggedItem = nullptr;
    gDragDisplacementH = 0;
    gLoopStartOffset = 0;
    gLoopEndOffset = 0;
    gOttavaStartDrag = 0;
    gOttavaEndDrag = 0;
    gSpanStartDrag = 0;
    gSpanEndDrag = 0;
    // These two modes are switched off as well, not just the drag totals.
    gFreePlacement = false;
    gShowMainPositions = false;
}
