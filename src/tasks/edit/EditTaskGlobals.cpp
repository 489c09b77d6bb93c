#include "tasks/edit/EditTaskGlobals.h"

#include "tasks/edit/CAddTupletTask.h"

bool gParenAccidental = false;
bool gBatchRelayout = false;
TNewPitchLinks gNewPitchLinks;

// Start values.
void ResetEditTaskGlobals()
{
    gParenAccidental = false;
    gBatchRelayout = false;
    gNewPitchLinks = {};
    ResetTupletTaskGlobals();
}
