#pragma once

// "Drag" on a measure's Hollywood lines: parts 0 and 1 the line (its
// horizontal offset within -72..72, its height within 0..72), parts 2 and 3
// the gaps above and below (within -400..400; with Shift both take the same
// value). Released with Ctrl the result becomes the score's default and
// reaches every measure.

#include "model/score/CScore.h"
#include "tasks/core/CDragTask.h"

class CDragHollywood : public CDragTask
{
public:
    static constexpr int MAX_X = 72;
    static constexpr int MAX_Y = 72;
    static constexpr int MAX_GAP = 400;

    // Begins on gScore for the pressed measure and part (gHitPart).
    explicit CDragHollywood (CBar& bar);

    void OnMouseDown (TDragInfo& drag) override;
    void OnMouseDrag (TDragInfo& drag) override;
    void OnMouseUp (TDragInfo& drag) override;
    // The measures' snapshots, and the score's default lines when Ctrl
    // changed them.
    void SwapUndoState() override;

private:
    CBar* m_pDragBar = nullptr;
    int m_part = 0;
    bool m_defaultChanged = false;
    CScore::THollywoodLines m_savedDefault {};
};
