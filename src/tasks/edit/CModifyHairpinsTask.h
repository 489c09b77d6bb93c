#pragma once

// "Match Hairpin Values" (8564, 8565): every selected hairpin takes its
// start, end and middle levels from the dynamics and hairpins around it.

#include "tasks/core/CCruise.h"

class CModifyHairpinsTask : public CCruise
{
public:
    // The views repainted, then the selection walked.
    void DoIt() override;
    // A hairpin's levels from its surroundings; other items stay.
    void DoItem() override;
};
