#include "tasks/edit/EditTaskGlobals.h"

bool gParenAccidental = false;
TNewPitchLinks gNewPitchLinks;

// Start values.
void ResetEditTaskGlobals()
{
    gParenAccidental = false;
    gNewPitchLinks = {};
}
