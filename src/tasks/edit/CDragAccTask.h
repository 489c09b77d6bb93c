#pragma once

// Dragging an accidental sideways: its distance from the head grows to the
// left (offset 0-255, larger is farther left). With "Space" on the release
// spaces the measure's system again.

#include "tasks/core/CDragTask.h"

class CDragAccTask : public CDragTask
{
public:
    static constexpr int MAX_OFFSET = 255;

    // offset − dx / 4 of the pressed head, within 0-255.
    void OnMouseDrag (TDragInfo& drag) override;
    // The base release; the system re-spaced with "Space".
    void OnMouseUp (TDragInfo& drag) override;

    // The new offset for a movement in item units (one fourth of it per unit of offset).
    static int DraggedOffset (int offset, int dx);
    // The measure's system spaced again after a drag changed its widths.
    static void RespaceSystem (CScoreTask& task, CScore& score, int barIndex);
};
