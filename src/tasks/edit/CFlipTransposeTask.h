#pragma once

// "Show Tracks Transposed" (13619): switches the score between concert
// pitch and the transposed display of its tracks. The track-bars of every
// transposing track (not drum or tablature) are saved, the score's flag
// toggles, the tracks take the new display and the measures are recomputed.
// Undo and redo toggle the flag together with the data.

#include "tasks/core/CCruise.h"

// What the flip needs from the score's track display, installed by the
// module that builds it: shows every track at concert pitch or transposed.
// Without it only the flag and the measures change.
struct TFlipTransposeLinks
{
    void (*setTrackNotation) (CScore& score, bool transposed) = nullptr;
};

extern TFlipTransposeLinks gFlipTransposeLinks;

class CFlipTransposeTask : public CCruise
{
public:
    static constexpr int CMD_SHOW_TRANSPOSED = 13619;

    void DoIt() override;
    // The flag first, then the snapshots.
    void SwapUndoState() override;
};
