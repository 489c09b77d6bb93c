#pragma once

// "Scale" (8547, task "Scale Items") and the page view's staff scaling
// (13319, "Scale Item"): the size percentage of the selected items (of a
// chord only the selected heads when some but not all are selected), of
// the selected page items and of the item the page view holds; or of the
// selected staves of the current page. 100 % is stored as 0, the default
// size.

#include "tasks/core/CCruise.h"

#include <cstdint>

// The percent last chosen in the dialog (25-250), kept for the whole run of
// the program.
extern std::int32_t gScalePercent;

// Back to the start value.
void ResetScalePercent();

class CScaleItemTask : public CCruise
{
public:
    static constexpr int CMD_SCALE_ITEMS = 8547;
    static constexpr int CMD_SCALE_STAVES = 13319;
    static constexpr int MIN_PERCENT = 25;
    static constexpr int MAX_PERCENT = 250;

    // The current item's own scale as the start value, then the dialog;
    // false cancels.
    bool PrepareTask() override;
    void DoIt() override;
    // One selected item or staff takes the scale.
    void DoItem() override;
    // The track-bar's marked items laid out again.
    void EndPass() override;

private:
    // The stored value of the percent: 0 for 100.
    int StoredScale() const;
};
