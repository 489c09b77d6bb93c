#include "tasks/edit/CDragAccTask.h"

#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "prefs/TPrefs.h"

#include <algorithm>

// Division rounds toward zero; the result stays a byte.
int CDragAccTask::DraggedOffset (int offset, int dx)
{
    return std::clamp (offset - dx / 4, 0, MAX_OFFSET);
}

// The pressed head's accidental moves with the pointer.
void CDragAccTask::OnMouseDrag (TDragInfo& drag)
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item != nullptr && item->IsNoteOrRawNote())
    {
        auto& note = *reinterpret_cast<CRawNote*> (item);
        if (THeadPart* head = note.GetPart (std::max (0, m_hitState[0])))
        {
            const int dx = m_pScore != nullptr ? m_pScore->FromView (drag.pixelDelta[0]) : drag.pixelDelta[0];
            head->m_accOffset = static_cast<std::uint8_t> (DraggedOffset (head->m_accOffset, dx));
            m_bAddToUndo = true;
            if (m_pTrkBar != nullptr)
                AddUpdateTrkBar (*m_pTrkBar);
        }
    }
    FinishTask();
}

// The measure's beat chart rebuilt, every measure of its system taking its
// natural width as asked for, the system justified and repainted.
void CDragAccTask::RespaceSystem (CScoreTask& task, CScore& score, int barIndex)
{
    CBar* bar = score.GetBar (barIndex);
    CLine* line = bar != nullptr ? bar->GetLine() : nullptr;
    if (bar == nullptr || line == nullptr)
        return;
    bar->BuildBeatChart();
    for (int b = line->m_firstBar; b < line->m_firstBar + line->m_numBars; ++b)
        if (CBar* each = score.GetBar (b))
            each->m_userWidth = each->m_bcWidth;
    line->JustifyBars();
    task.AddUpdateSystem (line->m_number);
}

// The base release, then the system re-spaced with "Space".
void CDragAccTask::OnMouseUp (TDragInfo& drag)
{
    CDragTask::OnMouseUp (drag);
    if (! gPrefs.m_space || m_pScore == nullptr)
        return;
    RespaceSystem (*this, *m_pScore, m_bar);
    FinishTask();
}
