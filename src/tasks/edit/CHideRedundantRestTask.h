#pragma once

// "Hide Redundant Rests" (9268): in the selected measures the rests of the
// upper voices that coincide with notes of another voice are hidden. The
// selection is cleared afterwards.

#include "tasks/core/CCruise.h"

class CHideRedundantRestTask : public CCruise
{
public:
    static constexpr int CMD_HIDE_REDUNDANT_RESTS = 9268;

    void DoIt() override;
    // Resolves the voice overlaps of each staff without visiting items.
    void CruiseTrkBar() override;
};
