#pragma once

// What the time-signature and Hollywood-lines tasks ask of their dialogs,
// which live above this layer; an empty entry cancels the task.

#include <cstdint>

class CScore;
struct TMeter;
struct TMeterDisplay;

struct TMeterDialogLinks
{
    // Runs the time-signature dialog ("Set Meter") on gEditMeter, the pickup
    // flag, the fourteen range values (bars 1-based at 4 and 11), the meter
    // in effect before the current bar and the display block; true on Done.
    bool (*runMeterDialog) (CScore& score, std::uint8_t& pickup, std::int32_t* range, const TMeter& previous,
                            TMeterDisplay& display) = nullptr;
    // Runs the Hollywood-lines dialog ("Hollywood Lines") on a display
    // block; a code above 0 for Done.
    int (*runHollywoodDialog) (CScore& score, TMeterDisplay& display) = nullptr;
};

extern TMeterDialogLinks gMeterDialogLinks;

// Removes the installed entries.
void ResetMeterDialogLinks();
