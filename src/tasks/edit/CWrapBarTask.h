#pragma once

// "Increase Measures on System" (9221) and "Decrease Measures on System"
// (9222), both the task "Wrap Measure": the current system holds one
// measure more or one fewer, the systems after it giving or taking the
// difference; a multi-measure rest counts as one measure. The last system
// grows by a new empty measure, and gives its last measure to a new system
// of one. A system left without measures is refused: nothing is filed.

#include "tasks/core/CCruise.h"

#include <vector>

class CWrapBarTask : public CCruise
{
public:
    static constexpr int CMD_INCREASE_MEASURES = 9221;
    static constexpr int CMD_DECREASE_MEASURES = 9222;

    void DoIt() override;

private:
    // The shown measures of each system (a multi-measure rest counting once).
    std::vector<int> CountShownMeasures();
    // The shown counts turned back into measure counts, walking the measures.
    std::vector<int> ToMeasureCounts (const std::vector<int>& shown);
};
