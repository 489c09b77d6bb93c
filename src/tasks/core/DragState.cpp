#include "tasks/core/DragState.h"

int gHitPart = 0;
int gHitArea = 0;

// Forgets the last hit.
void ResetDragState()
{
    gHitPart = 0;
    gHitArea = 0;
}
