#pragma once

// "Justify" (9267): manual measure widths undone. Every system that holds
// a measure of the range (the current measure without a selection) gives
// each of its measures back the width its beat chart asks for and spreads
// the system's width over them again, in every track. A locked measure is
// skipped (its system is still justified when another range measure lies
// in it).

#include "tasks/core/CCruise.h"

class CJustifyTask : public CCruise
{
public:
    // The task's own range from the selection, kept as it is (unset values
    // are not replaced), and saved for undo; the items are not touched.
    void CruiseSelection() override;
    // Every track, the current measure without a selection, then each
    // system of the range justified.
    void DoIt() override;

private:
    // The measure's system with its measures at their beat-chart widths.
    void JustifySystemOf (int bar);
};
