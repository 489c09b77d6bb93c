#pragma once

// "Change Note Pitch" (13623, from the drum note's context menu, the new
// drum pitch as parameter): the selected heads become that instrument of
// the track's drum map, moving to its line and taking its head shape.

#include "tasks/core/CCruise.h"

class CChangeDrumPitchTask : public CCruise
{
public:
    static constexpr int CMD_CHANGE_PITCH = 13623;

    // The selected heads of a note take the pitch, position and shape.
    void DoItem() override;
    // The marked items laid out again.
    void EndPass() override;

    bool m_bChanged = false;
};
