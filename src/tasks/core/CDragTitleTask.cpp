#include "tasks/core/CDragTitleTask.h"

#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"

#include <algorithm>

// The block's copy is the undo; the bubble shows where it goes.
CDragTitleTask::CDragTitleTask (int block, int line)
{
    m_block = std::clamp (block, 0, 3);
    m_line = line;
    BeginPageText ("Drag Title Item", UPDATE_TITLE, m_block);
    if (m_pScore != nullptr)
        m_pScore->GetTitleText (m_block, m_saved);
    if (gPageTextDragLinks.showBubble)
        gPageTextDragLinks.showBubble();
    if (gPageTextDragLinks.updateBubble)
    {
        const CRect& rect = m_saved.m_lineRects[0];
        gPageTextDragLinks.updateBubble ({ rect.m_x + rect.m_width / 2, rect.m_y + rect.m_height });
    }
}

// The copy and the score's block change places.
void CDragTitleTask::SwapUndoState()
{
    if (m_pScore == nullptr)
        return;
    TTextBlock live;
    m_pScore->GetTitleText (m_block, live);
    m_pScore->SetTitleText (m_block, m_saved);
    m_saved = live;
}

// The block's offsets, or on a part score one line's own offset.
void CDragTitleTask::OnMouseDrag (TDragInfo& drag)
{
    if (m_pScore == nullptr)
        return;
    TTextBlock block;
    m_pScore->GetTitleText (m_block, block);
    const int dy = StepY (drag);
    if (m_pScore->IsPartScore() && m_line > 0 && m_line < TTextBlock::NUM_LINES)
        block.m_lineOffsets[m_line] += dy;
    else
    {
        block.m_xOffset += StepX (drag);
        (block.m_fromTop != 0 ? block.m_topYOffset : block.m_yOffset) += dy;
    }
    m_pScore->SetTitleText (m_block, block);
    if (gPageTextDragLinks.updateBubble && (drag.pixelDelta[0] != 0 || drag.pixelDelta[1] != 0))
        gPageTextDragLinks.updateBubble ({ drag.curPt[0], drag.curPt[1] });
    FinishTask();
}

// The bubble goes; a part keeps its offset from the main score's block.
void CDragTitleTask::OnMouseUp (TDragInfo& drag)
{
    if (gPageTextDragLinks.hideBubble)
        gPageTextDragLinks.hideBubble();
    CDragTask::OnMouseUp (drag);
    m_bRepaintAll = true;
    if (m_pScore != nullptr && m_pScore->IsPartScore())
    {
        TTextBlock block;
        m_pScore->GetTitleText (m_block, block);
        const std::int16_t position[2] = { static_cast<std::int16_t> (block.m_xOffset),
                                           static_cast<std::int16_t> (block.m_yOffset) };
        m_pScore->SetPartItemOffset (225, m_block, 2, position, 0);
    }
}
