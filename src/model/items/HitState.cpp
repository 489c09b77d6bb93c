#include "model/items/HitState.h"

int gHitPart = 0;
int gHitIndex = 0;
int gHitIndex2 = 0;
bool gDragWhole = false;
bool gCopyDrag = false;
int gTextAnchorX = 0;
int gTextAnchorY = 0;
bool gAnchorIsStart = false;

// Nothing hit, no drag.
void ResetHitState()
{
    gHitPart = 0;
    gHitIndex = 0;
    gHitIndex2 = 0;
    gDragWhole = false;
    gCopyDrag = false;
    gTextAnchorX = 0;
    gTextAnchorY = 0;
    gAnchorIsStart = false;
}
