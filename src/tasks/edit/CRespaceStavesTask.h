#pragma once

// "Re-space Staves" (8736, task "Respace Staves"): the distances of the
// staves, and of the systems, set back to the engraver settings' for the
// current staff, the current system, the current page or the whole score;
// then, as chosen, the systems flowed over the pages again and spread down
// to the bottom of their pages.

#include "tasks/core/CCruise.h"

#include <cstdint>

// The dialog's choices, kept for the whole run of the program (not saved).
struct TRespaceOptions
{
    static constexpr int CURRENT_STAFF = 0;
    static constexpr int CURRENT_SYSTEM = 1;
    static constexpr int CURRENT_PAGE = 2;
    static constexpr int ENTIRE_SCORE = 3;

    std::int32_t range = CURRENT_SYSTEM;
    bool reflow = true;             // "Reflow score"
    bool fillToBottom = false;      // "Fill to bottom of page"
};

extern TRespaceOptions gRespaceOptions;

// Back to the start values.
void ResetRespaceOptions();

class CRespaceStavesTask : public CCruise
{
public:
    static constexpr int CMD_RESPACE_STAVES = 8736;

    // The dialog; false cancels.
    bool PrepareTask() override;
    void DoIt() override;
};
