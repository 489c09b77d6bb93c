#pragma once

// "Edit Expression" (13061, an expression's double-click): the expression
// dialog edits the expression's settings record; Done marks the old
// expression deleted and inserts an edited copy, into the measure's
// bar-level items when it is a tempo change or plays on all tracks, else
// into the track-bar at its clock, so an expression can move between the
// two levels. Undo brings the old one back at its old level.

#include "items/CExpression.h"
#include "tasks/core/CCruise.h"
#include "tasks/edit/TItemVoiceSound.h"

class CEditExprTask : public CCruise
{
public:
    // The longest expression record the edit takes (the fixed record, its
    // longest text and its terminator fit well inside).
    static constexpr int MAX_RECORD_BYTES = 4096;

    // The settings read and the voice's sound, then the dialog; false
    // cancels (no dialog, Cancel, or a current item that is not an
    // expression).
    bool PrepareTask() override;
    // The old one marked deleted, the edited copy inserted.
    void DoIt() override;

    TExprAttributes m_attributes {};    // what the dialog edits
    TItemVoiceSound m_sound;            // the expression's voice's sound
    CExpression* m_pExpression = nullptr;
};
