#include "tasks/edit/EditTaskGlobals.h"

bool gParenAccidental = false;
bool gBatchRelayout = false;
TNewPitchLinks gNewPitchLinks;

// Start values.
void ResetEditTaskGlobals()
{
    gParenAccidental = false;
    gBatchRelayout = false;
    gNewPitchLinks = {};
}
