#pragma once

// "Delete Track": one track leaves the score with its staff in every system.
// The whole track array, every array skeleton and the deleted track's
// track-bars are saved first; undo and redo pair the two track arrays by
// position, skipping the deleted index in whichever array holds it, so the
// other tracks hand their item lists over whatever their unique ids say.

#include "tasks/core/CCruise.h"

class CDeleteTrackTask : public CCruise
{
public:
    // The track to delete; -1 the track current when the task begins.
    explicit CDeleteTrackTask (int track = -1) : m_track (track) {}

    // Saves, removes the track, paginates and puts the cursor on the track
    // before it (a deleted first track leaves the cursor where removal put it).
    void DoIt() override;
    // The base exchange, then the measures recomputed and the mixer laid out.
    void SwapUndoState() override;
    // Exchanges the track arrays and hands the item lists over by position.
    void SwapTracks() override;

    // The index the task deleted (set by DoIt).
    int GetDeletedTrack() const { return m_deleted; }

private:
    // Tracks, every array skeleton and the deleted track's track-bars;
    // throws the memory error when one of them cannot be saved.
    void SaveForDelete();

    int m_track;
    int m_deleted = -1;
};
