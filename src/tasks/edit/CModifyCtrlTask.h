#pragma once

// "Modify Controller" (8563): the selected controller data, pedals and
// symbols moved from one MIDI controller number to another and their values
// set, scaled, raised or lowered; selected hairpins and dynamics that play
// the source controller take the new one. Each walked item is deselected.

#include "tasks/core/CCruise.h"

// The dialog's options, kept for the whole run of the program.
struct TModifyCtrlSettings
{
    enum { SET_VALUE, SCALE_VALUE, ADD_AMOUNT, SUBTRACT_AMOUNT };

    bool reassign = false;       // "Reassign controller"
    int sourceController = 0;    // 0-127
    int newController = 0;       // 0-127
    bool modifyValue = false;    // "Modify Value"
    int operation = SCALE_VALUE;
    int setValue = 0;            // -127 to 127
    int scalePercent = 100;      // 10-900
    int addAmount = 0;           // -127 to 127
    int subtractAmount = 0;      // -127 to 127

    // The operation on a controller value, kept within 0-127.
    int ChangeValue (int value) const;
};

extern TModifyCtrlSettings gModifyCtrlSettings;

// The options back to their start values.
void ResetModifyCtrlSettings();

class CModifyCtrlTask : public CCruise
{
public:
    // The dialog over gModifyCtrlSettings; false cancels.
    bool PrepareTask() override;
    // Walked items deselected, views repainted, the selection walked.
    void DoIt() override;
    // One selected item by its type.
    void DoItem() override;

    // The options taken when the walk began.
    TModifyCtrlSettings m_settings;
};
