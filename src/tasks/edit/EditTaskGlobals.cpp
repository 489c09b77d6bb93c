/*
 * Defines the parenthesised-accidental flag and gathers the reset functions of the note-editing
 * tasks into one call that restores them together.
 */
#include "tasks/edit/EditTaskGlobals.h"

#include "tasks/edit/CAddTupletTask.h"
#include "tasks/edit/CColorTask.h"
#include "tasks/edit/ComposerTools.h"
#include "tasks/edit/CDrumTask.h"
#include "tasks/edit/CNudgeTask.h"
#include "tasks/edit/CInsertNoteTask.h"
#include "tasks/edit/CTransposeTask.h"
#include "tasks/edit/CKeySigTask.h"
#include "tasks/edit/CMultiBarTask.h"
#include "tasks/edit/CRespaceStavesTask.h"
#include "tasks/edit/CScaleItemTask.h"
#include "tasks/edit/LayoutDialogLinks.h"

bool gParenAccidental = false;

// Start values.
void ResetEditTaskGlobals()
{
    gParenAccidental = false;
    ResetTupletTaskGlobals();
    ResetTransposeGlobals();
    ResetColorTaskLinks();
    ResetComposerToolGlobals();
    ResetDrumTaskGlobals();
    ResetNudgeTaskGlobals();
    ResetInsertNoteGlobals();
    // This empties the layout dialog entries too, so they must be installed again after a reset
    // before their commands can show a dialog.
    ResetLayoutDialogLinks();
    ResetKeySigOptions();
    ResetMultiRestWidth();
    ResetRespaceOptions();
    ResetScalePercent();
}
