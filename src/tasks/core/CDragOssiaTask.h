#pragma once

// "Drag" on an ossia row: the row's distance follows the pointer up and
// down (rows 3 and 4 above the staff, 5 and 6 below it), never below 100.

#include "tasks/core/CDragTask.h"

class CDragOssiaTask : public CDragTask
{
public:
    static constexpr int MIN_DISTANCE = 100;

    // Begins on gScore on a row of the staff of a track in the current system.
    CDragOssiaTask (int track, int row);

    void OnMouseDrag (TDragInfo& drag) override;
    void OnMouseUp (TDragInfo& drag) override;

    // The row's distance after a vertical move (0 for a hidden row first).
    static int MovedDistance (int distance, bool hidden, int row, int dy);

private:
    int m_track = 0;
    int m_row = 0;
    int m_system = 0;
    bool m_moved = false;
};
