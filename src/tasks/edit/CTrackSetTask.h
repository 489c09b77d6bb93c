#pragma once

// "Track Set" (Tracks > Track Set > Create..., 8964): the "Track Set"
// dialog edits the score's track sets and the Show column of the current
// set; on "Done" the current set is applied: every track outside it is
// hidden from the systems. The list of sets is part of the task's undo
// state, so that a dialog that deleted every set is one undoable step too.
// Applying a set (CApplyTrackSetTask) shares the run.

#include "model/score/CScore.h"
#include "tasks/core/CCruise.h"

#include <cstdint>
#include <vector>

class CTrackSetTask : public CCruise
{
public:
    static constexpr int CMD_CREATE = 0x2304;
    static constexpr int CMD_ALL_TRACKS = 0x2320;
    static constexpr int CMD_FIRST_SET = 0x2321;
    static constexpr int MAX_SETS = 9;
    static constexpr int MAX_TRACKS = 128;

    // The Show column starts empty: one byte per track.
    CTrackSetTask();

    // Saves the score, keeps its sets, runs the dialog; "Done" with a set
    // applies it, "Done" without one files the changed list alone; Cancel
    // gives the score its sets back.
    bool PrepareTask() override;
    // The hidden flags of the tracks from the set (or all shown), the
    // systems laid out and re-flowed, outside the linear view.
    void DoIt() override;
    // The snapshots and the list of sets.
    void SwapUndoState() override;

    // A set's tracks into the Show column (ids of tracks that no longer
    // exist are ignored), and the column into a set's track list.
    static void SetToColumn (CScore& score, const CScore::TTrackSet& set, std::vector<std::uint8_t>& column);
    static void ColumnToSet (CScore& score, const std::vector<std::uint8_t>& column, CScore::TTrackSet& set);

    // The dialog's Show column, one byte per track.
    std::vector<std::uint8_t> m_show;
    // The set the dialog left current (-1 none).
    int m_currentSet = -1;

protected:
    // The other state of the list of sets: before the task while it is done,
    // after it while it is undone.
    std::vector<CScore::TTrackSet> m_otherSets;
};
