#pragma once

// "Create Multi-Measure Rest" (9265, and 13071 from the rest at the
// cursor): a run of measures from the current one combined into one
// multi-measure rest (the run stops before a measure that already starts
// one), a rest dissolved into single measures (a run of 1), or the look
// of the rest at the cursor changed in place when its count stays.
//
// 13071 reads the current item as the rest to edit; "Repeat Last Command"
// can replay it on any item, so anything but a multi-measure rest record
// leaves the task without effect: nothing changes and nothing is filed.
// Likewise a count of 1 where there is no rest to dissolve, and an edit
// that leaves the rest as it was.

#include "notation/CMultiRest.h"
#include "tasks/core/CCruise.h"

#include <cstdint>

// The width last chosen for a new rest, percent of the measure (10-100);
// 0 until one is chosen: the score's own width.
extern std::uint8_t gMultiRestWidth;

// Back to the start value.
void ResetMultiRestWidth();

class CMultiBarTask : public CCruise
{
public:
    static constexpr int CMD_CREATE_MULTI_REST = 9265;
    static constexpr int CMD_EDIT_MULTI_REST = CMultiRest::SETTINGS_COMMAND;

    // The template (a new one, or the rest at the cursor), the count, then
    // the dialog; false cancels.
    bool PrepareTask() override;
    void DoIt() override;

    CMultiRest m_template {};
    std::int32_t m_numBars = 1;         // measures to combine; 1 dissolves

private:
    // The rest at the cursor takes the template; only its track-bar changes.
    void EditInPlace (CTrkBar& trkBar);
    // The run's rests of every track deleted, a rest at the start dissolved.
    void DissolveRun (int start);
    // The systems from the last one on made again, full ones first.
    void RebuildLastSystems();
    // Whether the measure starts or holds a multi-measure rest.
    bool HoldsRest (int bar);
};
