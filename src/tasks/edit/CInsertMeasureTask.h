#pragma once

// "Insert Measure(s)" (9216 through its dialog, 9217 one measure before the
// current one, 9218 one after it) and "Delete Measure(s)" (9219 through its
// dialog, over the marked measures or the current one): empty measures in
// every track, or a range of measures removed from every track.
//
// Items that reach over the edit point from an earlier measure are kept
// whole on insertion (their span grows by the inserted measures, ties across
// the point go); on deletion they are cut before the range or lose the
// deleted measures from their span. A deleted range leaves the clef and key
// in force after it: its last clef goes (the clef before it takes over) and
// the last key signature up to its end is copied into the first following
// measure. Deleting every measure of the score is refused.

#include "tasks/core/CCruise.h"

class CInsertMeasureTask : public CCruise
{
public:
    static constexpr int INSERT_WITH_DIALOG = 0x2400;
    static constexpr int INSERT_BEFORE = 0x2401;
    static constexpr int INSERT_AFTER = 0x2402;
    static constexpr int DELETE_WITH_DIALOG = 0x2403;
    // The most measures one insertion adds.
    static constexpr int MAX_INSERTED = 100;

    // The fields from the command and the cursor (or the marked measures),
    // then the dialog for 9216 and 9219; false when it is cancelled or
    // missing, or when a deletion would leave no measure.
    bool PrepareTask() override;
    // Saves, keeps the items over the edit point sound, then inserts or
    // deletes and re-flows.
    void DoIt() override;

    // --- What the dialog shows and sets ---
    bool IsInsert() const { return m_bInsert; }
    // Insert after the current measure (the dialog's "After current measure").
    bool IsAfter() const { return m_bAfter; }
    void SetAfter (bool after) { m_bAfter = after; }
    // Measures inserted or deleted (1 to start).
    int GetCount() const { return m_count; }
    void SetCount (int count) { m_count = count; }
    // The measure inserted before, or the first deleted (indices).
    int GetAtBar() const { return m_atBar; }
    int GetEndBar() const { return m_endBar; }
    // A deleted range (indices, last below first taken as the first); the
    // count follows.
    void SetDeleteRange (int first, int last);

private:
    // Each track's items before the edit point that reach it.
    void KeepSpanningItems();
    // One reaching item: ties go; inserting grows the span, deleting cuts
    // it before the range or takes the deleted measures out of it.
    void AdjustSpanningItem (CBarItem& item, int bar);
    // The clef and key in force after a deleted range stay in force.
    void CarryClefAndKey();

    bool m_bInsert = true;
    bool m_bAfter = false;
    std::int32_t m_atBar = 0;
    std::int32_t m_endBar = 0;
    // Not the base's m_numBars, which keeps the score's count for the swap.
    std::int32_t m_count = 1;
};
