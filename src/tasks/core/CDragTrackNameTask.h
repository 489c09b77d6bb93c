#pragma once

// "Drag Track Name": a track's name moved beside its staff (the full name
// on the first system, the short name on the others). With Ctrl at the
// press every track's names of that kind go back to their places first.
// On a part the main score's track is the one changed.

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
    int m_track = 0;
    bool m_full = true;
};
