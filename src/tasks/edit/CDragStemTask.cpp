#include "tasks/edit/CDragStemTask.h"

#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CNote.h"

#include <algorithm>

// Integer division as the stem's rule has it.
int CDragStemTask::QuarterSpaces (int distance, int fontSize)
{
    const int f = std::max (1, fontSize);
    return (4 * distance + f / 2 - 1) / f;
}

// e − 14 is the stem setting (at most 63); below −14 the stem flips.
void CDragStemTask::OnMouseDrag (TDragInfo& drag)
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || item->m_type != NOTE_OBJ || m_pTrkBar == nullptr)
    {
        FinishTask();
        return;
    }
    CLine* line = m_pTrkBar->GetLine();
    CStaff* staff = line != nullptr ? line->GetStaff (m_curTrack) : nullptr;
    if (staff == nullptr)
    {
        FinishTask();
        return;
    }
    m_pStaff = staff;
    auto& note = static_cast<CNote&> (*item);
    const THeadPart& last = *note.GetPart (std::max (0, note.m_numParts - 1));
    const int y0 = staff->PosToY (last.m_sPos, 0, 0);
    const bool up = note.StemIsUp();
    const int distance = up ? y0 - drag.curPt[1] : drag.curPt[1] - y0;
    const int e = QuarterSpaces (distance, staff->GetFontSizeValue());
    if (e - NATURAL < -NATURAL)
    {
        // Through the head: the stem goes to the other side at its natural length.
        note.SetStemUp (! up);
        note.SetStemHeight (0);
        note.ArrangeHeads();
    }
    else
        note.SetStemHeight (std::min (e - NATURAL, MAX_EXTRA));
    m_bAddToUndo = true;
    AddUpdateTrkBar (*m_pTrkBar);
    FinishTask();
}
