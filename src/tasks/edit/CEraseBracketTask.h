#pragma once

// "Delete Bracket" (13316): the eraser pressed on a bracket or brace. The
// bracket entry of the last hit (gHitPart) leaves the current track's staff
// and every staff it spans, in every system. An entry the staff does not
// hold erases nothing and the task is not filed.

#include "tasks/core/CCruise.h"

class CEraseBracketTask : public CCruise
{
public:
    static constexpr int CMD_ERASE_BRACKET = 13316;

    void DoIt() override;

private:
    // Whether the current track's staff holds bracket entry `entry` in
    // some system.
    bool HoldsEntry (int entry) const;
};
