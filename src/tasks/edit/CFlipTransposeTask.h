#pragma once

// "Show Tracks Transposed" (13619): switches the score between concert
// pitch and the transposed display of its tracks. The track-bars of every
// transposing track (not drum or tablature) are saved, the score's flag
// toggles, the tracks take the new display and the measures are recomputed.
// Undo and redo toggle the flag together with the data.

#include "tasks/core/CCruise.h"

class CFlipTransposeTask : public CCruise
{
public:
    static constexpr int CMD_SHOW_TRANSPOSED = 13619;

    void DoIt() override;
    // The flag first, then the snapshots.
    void SwapUndoState() override;
};
