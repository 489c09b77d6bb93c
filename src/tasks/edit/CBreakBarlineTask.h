#pragma once

// "Break Barline" (13312): the eraser pressed on a joined barline. In every
// system the staff at the current track's index stops drawing its barlines
// through to the staff below.

#include "tasks/core/CCruise.h"

class CBreakBarlineTask : public CCruise
{
public:
    static constexpr int CMD_BREAK_BARLINE = 0x3400;

    void DoIt() override;
};
