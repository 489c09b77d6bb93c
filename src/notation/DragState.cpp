#include "notation/DragState.h"

int gHitArea = 0;
bool gShiftDown = false;
bool gAltDown = false;
bool gCtrlDown = false;
int gDragLastY = 0;

// Forgets the last hit and the drag state.
void ResetDragState()
{
    ResetHitState();
    gHitArea = 0;
    gShiftDown = false;
    gAltDown = false;
    gCtrlDown = false;
    gDragLastY = 0;
}
