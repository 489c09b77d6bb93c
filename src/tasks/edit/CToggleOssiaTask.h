#pragma once

// "Add/Remove Ossia Above Staff" (9253, task "Change Ossia Above") and
// "Add/Remove Ossia Below Staff" (9254, "Change Ossia Below"): the ossia
// staff above (below) the current track switched on or off in the current
// measure, or in the marked measures of the current track. Removing an
// ossia deletes what was written on it (staves 3 and 4 above, 5 and 6
// below), so adding it again starts empty.

#include "tasks/core/CCruise.h"

class CToggleOssiaTask : public CCruise
{
public:
    static constexpr int CMD_OSSIA_ABOVE = 9253;
    static constexpr int CMD_OSSIA_BELOW = 9254;

    void DoIt() override;

private:
    // One track-bar's switch flipped, the ossia's items deleted when it goes.
    void ToggleTrkBar (CTrkBar& trkBar);
};
