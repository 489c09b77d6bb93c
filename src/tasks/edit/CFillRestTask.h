#pragma once

// "Fill in Rests" (9266): the gaps of every voice that holds notes in the
// selected measures are filled with rests from the measure's start (only
// the current voice unless all voices are active); the measures are
// respaced. The selection is cleared afterwards.

#include "tasks/core/CCruise.h"

class CFillRestTask : public CCruise
{
public:
    static constexpr int CMD_FILL_RESTS = 9266;

    void DoIt() override;
    // Fills the track-bar's voices without visiting its items.
    void CruiseTrkBar() override;
};
