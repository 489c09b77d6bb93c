#pragma once

// "Drag" on a loop marker: the measure's own drag moves the score's loop
// start or end; undo and redo exchange the loop range of the press with
// the score's.

#include "model/score/TLoopRange.h"
#include "tasks/core/CDragTask.h"

class CDragLoopTask : public CDragTask
{
public:
    // Begins on gScore for the pressed measure (marker gHitPart: 0 start, 1 end).
    explicit CDragLoopTask (CBar& bar);

    // The base save, with the whole view repainted.
    bool SaveRange (int firstTrack, int firstBar, int lastTrack, int lastBar) override;
    // The loop range exchanged, then the base exchange.
    void SwapUndoState() override;

    void OnMouseDown (TDragInfo& drag) override;
    void OnMouseDrag (TDragInfo& drag) override;
    void OnMouseUp (TDragInfo& drag) override;

private:
    CBar* m_pDragBar = nullptr;
    TLoopRange m_savedLoop {};
};
