#pragma once

// The dialogs of the edits of the items on notes, built by the item-dialog
// modules above the tasks and installed at start-up. Each entry runs its
// dialog modally (or as a call-out at the item) over the task's own values
// and answers true for Done. An empty entry answers "cancelled": the task
// is dropped and nothing is filed, and the menu command whose only road is
// that dialog stays disabled.

#include "model/items/ItemTypes.h"

#include <functional>

class CAddOttavaTask;
class CDynamicTask;
class CEditExprTask;
class CEditGlissTask;
class CHairpinTask;
struct CGlissando;
struct TBarreSettings;

struct TNoteItemDialogLinks
{
    // The ottava dialog over the task's kind and four options (edited in
    // place); a call-out at the task's target rectangle when it edits an
    // ottava (command 13068), else centred.
    std::function<bool (CAddOttavaTask& task)> runOttavaDlg;
    // The glissando dialog: every control changes the glissando in the
    // score at once and asks the task to repaint; the task puts the kept
    // bytes back when it answers false.
    std::function<bool (CGlissando& glissando, CEditGlissTask& task)> runGlissDlg;
    // The barre dialog over the last-used settings (written at once, even
    // when cancelled); enabled false greys the kind-bound controls.
    std::function<bool (TBarreSettings& settings, bool enabled)> runBarreDlg;
    // The hairpin dialog over the task's copy and its voice's sound.
    std::function<bool (CHairpinTask& task)> runHairpinDlg;
    // The dynamic dialog over the task's copy and its voice's sound.
    std::function<bool (CDynamicTask& task)> runDynamicDlg;
    // The expression dialog over the task's settings record.
    std::function<bool (CEditExprTask& task)> runEditExprDlg;
};

extern TNoteItemDialogLinks gNoteItemDialogLinks;

// Whether the edit of an item of the type has its dialog: false for an
// ottava, glissando, barre, hairpin, dynamic, expression or tempo mark,
// or a slur, bend, pedal line, group, symbol or graphic (their edit is the
// playback dialog), whose entry is empty (its edit would do nothing), the page items' entries
// for theirs (HasPageItemEditDialog), true for every other type.
bool HasItemEditDialog (TItemType type);

// Every entry empty.
void ResetNoteItemDialogLinks();
