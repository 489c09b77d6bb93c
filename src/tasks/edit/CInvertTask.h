#pragma once

// "Invert Pitches": the selected heads are mirrored around the staff
// position gComposerAxis; a sharpened head comes out a semitone below the
// key's pitch at the mirrored place, a flattened one a semitone above it.

#include "tasks/core/CCruise.h"

class CInvertTask : public CCruise
{
public:
    // Mirrors the selected heads of a note.
    void DoItem() override;
    // Accidentals and marked items laid out again.
    void EndPass() override;
};
