#pragma once

// "Recalc Layout" (8737): every measure flowed into systems and the
// systems into pages again, from the first system on.

#include "tasks/core/CCruise.h"

class CRecalcLayoutTask : public CCruise
{
public:
    static constexpr int CMD_RECALC_LAYOUT = 8737;

    void DoIt() override;
};
