#pragma once

// "Set Tempo" (0x2422; also a tempo mark's double-click): one tempo and
// metronome mark at the cursor over a range of measures. The range runs
// from the cursor's measure up to the measure before the first later mark
// of another quarter-note tempo (or over the selection's measures when it
// spans measures). Applying it removes the range's tempo marks (those of
// the first measure before the cursor's clock stay), puts the mark into
// the first measure's bar-level items and recomputes the measures' tempo
// and times. Editing a mark within one measure writes over that mark. It
// walks no selection: its range is its own.

#include "items/CTempo.h"
#include "tasks/core/CCruise.h"
#include "tasks/edit/CLiveItemCopy.h"

class CTempoTask : public CCruise
{
public:
    // The mark to edit (a new one from the measure's beat, or the clicked
    // or same-clock mark), the range, then the dialog; false cancels (no
    // dialog, Cancel). A mark of the score changed live is put back on
    // Cancel.
    bool PrepareTask() override;
    // The mark over the range, then the measures' timing.
    void DoIt() override;

    // The task's mark written over the edited mark of the score and that
    // mark repainted, so the page shows a change while the dialog is open
    // (nothing for a new mark).
    void ShowLive();

    // The quarter-note tempo of a mark.
    static int QuarterTempoOf (const CTempo& mark);
    // The range's last measure (zero-based) from the first: up to the
    // measure before the first later measure holding a system-wide mark of
    // another quarter-note tempo than the remembered one (-1: any mark ends
    // it), else the score's last measure.
    static int FindRangeEnd (CScore& score, int first, int rememberedTempo);

    CTempo m_tempo {};                  // the mark the dialog edits
    CTempo* m_pMark = nullptr;          // the edited mark of the score; null for a new one
    int m_firstBar = 0;                 // one-based while the dialog runs, zero-based afterwards
    int m_lastBar = 0;
    int m_quarterTempo = -1;            // the edited mark's quarter-note tempo; -1 none

private:
    // The largest clock the track's voices reach at the cursor's slot in
    // the cursor's measure.
    int CursorClock (bool allStaves) const;
    // The system-wide tempo mark of the measure's bar-level items at a
    // clock, or null.
    CTempo* MarkAt (int bar, int clock) const;

    CLiveItemCopy m_kept;               // the edited mark's bytes, for Cancel
};
