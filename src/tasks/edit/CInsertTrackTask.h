#pragma once

// "Insert Track" (command 8960): one or more empty tracks inserted into the
// score, each with a staff in every system. Every array skeleton is saved
// first; the tracks that were there hand their item lists over by unique id
// on undo and redo, the new ones keep theirs in the snapshot. The explode
// task inserts its tracks the same way.

#include "tasks/core/CCruise.h"

class CInsertTrackTask : public CCruise
{
public:
    static constexpr int COMMAND = 8960;

    // count tracks at the index (after it with after: only the first
    // insertion goes after the index, the others before the one made).
    CInsertTrackTask (int index, bool after, int count);

    // Saves everything, inserts the tracks and paginates.
    void DoIt() override;
    // The base exchange, then the measures, the mixer strips and the track
    // panels follow.
    void SwapUndoState() override;

    int GetInsertIndex() const { return m_insertIndex; }
    int GetInsertCount() const { return m_insertCount; }

private:
    std::int32_t m_insertIndex;
    // How many tracks; the base's m_numTracks is the score's count kept
    // for the swap.
    std::int32_t m_insertCount;
};
