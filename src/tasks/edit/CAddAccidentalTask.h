#pragma once

// "Change Accidental" and "Delete Accidental": the selected heads of notes
// and raw notes take an accidental kind (1 sharp, 2 flat, 3 natural) or,
// deleted (kind -1), the spelling the key gives their staff position.
// Choosing the kind a head already shows toggles only whether it is forced
// visible. With Ctrl held the later heads of the same staff position,
// staff and voice in the measure take the kind too; the notes tied to a
// changed head, both ways and across barlines, take it with their ties.
// The edited notes stay selected.

#include "tasks/core/CCruise.h"
#include "tasks/edit/EditTaskGlobals.h"

#include <cstdint>

struct CRawNote;

class CAddAccidentalTask : public CCruise
{
public:
    static constexpr int CMD_CHANGE = 13313;
    static constexpr int CMD_DELETE = 13314;
    // The tool box's sharp, flat and natural: kind = id - TOOL_BOX_BASE.
    static constexpr int TOOL_BOX_BASE = 20502;

    void DoItem() override;
    void EndPass() override;

    bool m_bChanged = false;    // a note of the current pass changed

private:
    // The measures of the walked track from the first to the last that
    // holds an item hanging on the note (a spanner's far end included),
    // at least the walked one and the note's own span.
    void AttachedBarRange (CRawNote& note, int& firstBar, int& lastBar);
    // Gives one selected head the wanted kind (-1: the key's spelling).
    void SpellSelectedHead (CRawNote& note, int n, int wanted, int clef, int key);
    // Gives the later heads of the position, staff and voice in the measure
    // the kind (Ctrl held).
    void PropagateInBar (CRawNote& note, int n, int kind);
    // Gives the notes tied to head n, both ways, the kind and their ties
    // the head's new pitch; oldPitch finds the ties.
    void FollowTies (CRawNote& note, int n, int kind, int oldPitch);
};
