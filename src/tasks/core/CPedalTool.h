#pragma once

// "Insert Pedal" (13570 pedal mark, 13571 half pedal mark, 13572 pedal
// mark with its line): a pedal below the pressed staff's lowest note,
// reaching 700 slots on (into the next measure unless the measure is the
// score's last); the drag moves its end.

#include "tasks/core/CEditTool.h"

class CPedalTool : public CEditTool
{
public:
    static constexpr int FIRST_COMMAND = 13570;
    static constexpr int LAST_COMMAND = 13572;
    static constexpr int SPAN = 700;
    // Where a pedal ends that would pass the score's last measure.
    static constexpr int LAST_BAR_END = 924;
    // The highest staff position of the line, lowered for lower notes.
    static constexpr int TOP_POS = -10;

    // Begins on gScore at its current position and makes the pedal.
    explicit CPedalTool (int command);

    // The pedal's end for a start slot: (bar offset, slot).
    static std::pair<int, int> EndOf (int startSlot, bool lastBar);

protected:
    void MakeItem() override;
};
