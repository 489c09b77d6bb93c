#include "tasks/core/CDragHollywood.h"

#include "model/items/HitState.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/DragState.h"

#include <algorithm>

namespace
{
    // A field moved by an amount and kept within its limits.
    void MoveWithin (std::int16_t& field, int by, int low, int high)
    {
        field = static_cast<std::int16_t> (std::clamp (field + by, low, high));
    }
}

// The part is the hit's.
CDragHollywood::CDragHollywood (CBar& bar) : m_pDragBar (&bar)
{
    CDragTask::BeginTask (gScore, "Drag", nullptr);
    m_part = gHitPart;
}

// Every measure is saved: Ctrl may reach them all.
void CDragHollywood::OnMouseDown (TDragInfo&)
{
    m_bRepaintAll = true;
    if (! SaveBarArray())
        ThrowMemoryError();
}

// The movement scaled up at small views, by the part.
void CDragHollywood::OnMouseDrag (TDragInfo& drag)
{
    if (m_pDragBar == nullptr)
        return;
    const float scale = m_pDragBar->Scale (1.0f);
    const int k = static_cast<int> (std::max (1.0f, scale > 0.0f ? 4.0f / scale : 1.0f));
    const int dx = k * drag.pixelDelta[0];
    const int dy = k * drag.pixelDelta[1];
    CBar& bar = *m_pDragBar;
    switch (m_part)
    {
        case 0:
        case 1:
            MoveWithin (bar.m_hollywoodXOffset, dx, -MAX_X, MAX_X);
            MoveWithin (bar.m_hollywoodYOffset, m_part == 0 ? -dy : dy, 0, MAX_Y);
            break;
        case 2:
        case 3:
            bar.m_hollywoodXOffset = static_cast<std::int16_t> (bar.m_hollywoodXOffset + dx);
            if (m_part == 2)
                MoveWithin (bar.m_topGapOffset, -dy, -MAX_GAP, MAX_GAP);
            else
                MoveWithin (bar.m_bottomGapOffset, dy, -MAX_GAP, MAX_GAP);
            if (gShiftDown)
                (m_part == 2 ? bar.m_bottomGapOffset : bar.m_topGapOffset) = m_part == 2 ? bar.m_topGapOffset : bar.m_bottomGapOffset;
            break;
        default:
            break;
    }
    FinishTask();
}

// With Ctrl the dragged values reach the score's default and every measure.
void CDragHollywood::OnMouseUp (TDragInfo& drag)
{
    m_bAddToUndo = drag.bMoved;
    if (! drag.bMoved || m_pDragBar == nullptr || m_pScore == nullptr)
        return;
    if (gCtrlDown)
    {
        const CBar& from = *m_pDragBar;
        auto& lines = m_pScore->m_hollywood;
        m_savedDefault = lines;
        m_defaultChanged = true;
        lines.lineWidth = from.m_hollywoodWidth;
        lines.lineXOffset = from.m_hollywoodXOffset;
        lines.lineYOffset = from.m_hollywoodYOffset;
        lines.topGap = from.m_topGapOffset;
        lines.bottomGap = from.m_bottomGapOffset;
        for (int b = 0; b < m_pScore->GetNumBars(); ++b)
        {
            CBar& bar = *m_pScore->GetBar (b);
            if (m_part <= 1)
            {
                bar.m_hollywoodWidth = from.m_hollywoodWidth;
                bar.m_hollywoodXOffset = from.m_hollywoodXOffset;
                bar.m_hollywoodYOffset = from.m_hollywoodYOffset;
            }
            else if (m_part == 2)
                bar.m_topGapOffset = from.m_topGapOffset;
            else
                bar.m_bottomGapOffset = from.m_bottomGapOffset;
        }
    }
    FinishTask();
}

// The score's default lines are no snapshot of the base: they change
// places with the copy kept at the release.
void CDragHollywood::SwapUndoState()
{
    if (m_defaultChanged && m_pScore != nullptr)
        std::swap (m_pScore->m_hollywood, m_savedDefault);
    CDragTask::SwapUndoState();
}
