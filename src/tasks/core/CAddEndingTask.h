#pragma once

// "First Ending" (13321): a first ending over the selected measures (kind
// 9, number 1, stopping short of the last barline, an end repeat there)
// and a second ending on the measure after them.

#include "tasks/core/CCruise.h"

class CAddEndingTask : public CCruise
{
public:
    static constexpr int COMMAND = 13321;

    void DoIt() override;

private:
    // Puts an ending on a measure in place of its endings and end repeat;
    // false without room.
    bool PlaceEnding (int bar, int kind, int number, int span, bool endRepeatAtLast);
};
