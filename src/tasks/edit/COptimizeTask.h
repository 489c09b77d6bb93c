#pragma once

// "Hide/Show Staves" (Score menu, 8722): the dialog's Show column sets
// which staves of the current system are shown (mode 0), or every system
// from the current one to the last hides its empty staves (mode 1) or
// shows all of them again (mode 2). At least the first staff of a system
// stays shown. The systems are then distributed over the pages again.

#include "tasks/core/CCruise.h"

#include <cstdint>
#include <vector>

class COptimizeTask : public CCruise
{
public:
    static constexpr int MODE_CURRENT_SYSTEM = 0;
    static constexpr int MODE_HIDE_EMPTY = 1;
    static constexpr int MODE_SHOW_ALL = 2;
    static constexpr int MAX_TRACKS = 128;

    // The Show column starts empty: one byte per track.
    COptimizeTask();

    // The column starts with the current system's shown staves; the dialog
    // sets the mode and the column; "Done" runs when the score is saved.
    bool PrepareTask() override;
    // The mode's staves shown or hidden, the systems re-spaced and paginated.
    void DoIt() override;

    int m_mode = MODE_CURRENT_SYSTEM;
    std::vector<std::uint8_t> m_show;
};
