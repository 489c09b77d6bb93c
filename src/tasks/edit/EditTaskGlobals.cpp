#include "tasks/edit/EditTaskGlobals.h"

#include "tasks/edit/CAddTupletTask.h"
#include "tasks/edit/CInsertNoteTask.h"
#include "tasks/edit/CTransposeTask.h"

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
    ResetTransposeGlobals();
    ResetInsertNoteGlobals();
}
