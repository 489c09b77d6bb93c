#pragma once

// "Instrument Change" (command 8965): the dialog for choosing an instrument
// at a point of the track. Choosing is all it does: the score is not
// changed, and so no undo step is filed.

#include "tasks/core/CCruise.h"

class CInstrumentChangeTask : public CCruise
{
public:
    static constexpr int COMMAND = 8965;

    // Runs the "Instrument Change" dialog; true when it ended with Done.
    bool PrepareTask() override;
    // Changes nothing and files nothing.
    void DoIt() override;
};
