#pragma once

// "Edit Repeat" (a repeat bar line's double-click): the repeat dialog
// chooses a plain or winged repeat and, when the end repeat's jump was
// hit, how many passes it plays (gRepeatCount, remembered for the next
// dialog). The task writes only the measure's left bar-line type (2 or 9)
// for a start repeat, or only its right one (3 or 10) and the jump's
// passes for an end repeat. A replay where no repeat was hit does nothing
// and files nothing.

#include "tasks/core/CCruise.h"

struct CJumper;

// The passes of the last repeat shown or entered (1-99).
extern int gRepeatCount;

// gRepeatCount back to one pass.
void ResetRepeatCount();

class CEditRepeatTask : public CCruise
{
public:
    // The bar-line types written.
    static constexpr int START_REPEAT = 2;
    static constexpr int WINGED_START_REPEAT = 9;
    static constexpr int END_REPEAT = 3;
    static constexpr int WINGED_END_REPEAT = 10;
    // The range of the passes.
    static constexpr int MIN_PASSES = 1;
    static constexpr int MAX_PASSES = 99;

    // The hit repeat found, the winged choice read and the dialog run;
    // false cancels.
    bool PrepareTask() override;
    // The measure saved, the one bar-line type and the passes written.
    void DoIt() override;
    // The measure of the hit repeat; -1 before PrepareTask found one.
    int BarIndex() const { return m_barIndex; }

    bool m_bWinged = false;              // the dialog's "Winged repeat"
    CJumper* m_pJumper = nullptr;        // the hit end repeat's jump, or null
    bool m_bLeft = false;                // the start repeat (left bar line) was hit

private:
    int m_barIndex = -1;
};
