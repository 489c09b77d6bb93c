#pragma once

// "Edit Hollywood Lines": the current measure's six Hollywood-line values
// and, per track, whether the Hollywood meter is drawn on it, through the
// Hollywood-lines dialog. The measure and the tracks are saved, so undo
// gives back both; the meter's own Hollywood flag is left alone.

#include "commands/TMeterDisplay.h"
#include "tasks/core/CCruise.h"

class CHollywoodTask : public CCruise
{
public:
    // The tracks' flags and the current measure's values, then the dialog;
    // false (no task) unless it ends with Done.
    bool PrepareTask() override;
    // Saves the tracks and measures, then stores the block.
    void DoIt() override;

    TMeterDisplay m_display;
};
