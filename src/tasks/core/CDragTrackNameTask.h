#pragma once

// "Drag Track Name": a track's name moved beside its staff (the full name
// on the first system, the short name on the others). With Ctrl at the
// press every track's names of that kind go back to their places first.
// On a part the part's track moves its name and the main score's track
// (the one with the same unique id) keeps the result as its part-name
// offsets; the edit is filed with the main score.

#include "tasks/core/CDragTask.h"

class CDragTrackNameTask : public CDragTask
{
public:
    // Begins on the main score on the track's name in the current system.
    explicit CDragTrackNameTask (int track);

    void OnMouseDown (TDragInfo& drag) override;
    void OnMouseDrag (TDragInfo& drag) override;
    void OnMouseUp (TDragInfo& drag) override;

private:
    // The score shown (a part, or the main score itself) and its track.
    CScore* m_pShown = nullptr;
    int m_shownTrack = 0;
    // The main score's track.
    int m_track = 0;
    bool m_full = true;
};
