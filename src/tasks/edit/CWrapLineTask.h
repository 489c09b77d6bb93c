#pragma once

// "Increase Systems on Page" (8720, task "Increase Systems") and "Decrease
// Systems on Page" (8721, "Decrease Systems"): the current page holds one
// system more (taken from the next page) or one fewer (given to it). On the
// last page one more system is a new system at the end of the score with as
// many empty measures as the last system holds. The pages keep the counts
// they were given.

#include "tasks/core/CCruise.h"

class CWrapLineTask : public CCruise
{
public:
    static constexpr int CMD_INCREASE_SYSTEMS = 8720;
    static constexpr int CMD_DECREASE_SYSTEMS = 8721;

    void DoIt() override;

private:
    // A system of empty measures appended after the last one.
    void AppendSystem();
};
