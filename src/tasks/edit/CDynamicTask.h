#pragma once

// "Edit Dynamic" (13059, a dynamic's double-click): the dynamic dialog
// edits a byte copy of the context's current dynamic; Done writes the copy
// back and, with "Change all of this type", gives every other dynamic of
// the old kind in the track (gDynChangeInTrack) or the whole score
// (gDynChangeInScore) the new kind, mute, play type, channel and controller,
// and the value too with gDynChangeValues. Display settings and positions
// are never spread.

#include "items/CDynamic.h"
#include "tasks/core/CCruise.h"
#include "tasks/edit/TItemVoiceSound.h"

// The dialog's "Change all of this type" choices; every build of the dialog
// sets them to off, off and on.
extern bool gDynChangeInTrack;
extern bool gDynChangeInScore;
extern bool gDynChangeValues;

class CDynamicTask : public CCruise
{
public:
    // The copy taken and the voice's sound read, then the dialog; false
    // cancels (no dialog, Cancel, or a current item that is not a dynamic).
    bool PrepareTask() override;
    // The copy written back, then the change-all.
    void DoIt() override;

    CDynamic m_dynamic {};              // the copy the dialog edits
    TItemVoiceSound m_sound;            // the voice's sound, for the lists
    CDynamic* m_pDynamic = nullptr;     // the dynamic in the score

private:
    void ChangeAll (int oldKind);
};

// The three change-all choices back to off, off and on.
void ResetDynamicChangeFlags();
