#include "tasks/core/CDragScaleTask.h"

#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "tasks/core/CSelect.h"

// "Scale Items" with the Edit command "Scale".
CDragScaleTask::CDragScaleTask (CScoreItem* item) : CDragSelect ("Scale Items", item)
{
    m_clickCommand = SCALE_COMMAND;
}

// Never filed; an empty selection turns to the staves.
void CDragScaleTask::OnMouseUp (TDragInfo& drag)
{
    CDragSelect::OnMouseUp (drag);
    m_bAddToUndo = false;
    if (m_pScore == nullptr)
        return;
    if (! CSelect::Of (*m_pScore).HasSelection() && MarkStaves() > 0)
    {
        m_pScore->m_context.m_pItem = nullptr;
        m_clickCommand = SCALE_ITEM_COMMAND;
    }
    if (m_pTrkBar != nullptr)
        m_pTrkBar->LinkChain();
}

// Every staff of the page's systems loses its scale mark; the shown ones
// whose top-left corner lies in the rectangle, or the pressed staff, take
// it, each becoming the context's item in turn. The mark is the staff
// record's own selected bit, which the "Scale Item" walk reads and clears.
int CDragScaleTask::MarkStaves()
{
    CScore& score = *m_pScore;
    const CScoreItem* pressed = score.m_context.m_pItem;
    const bool onStaff = pressed != nullptr && pressed->GetType() == STAFF_OBJ;
    int count = 0;
    const int lines = score.GetNumLines();
    for (int l = 0; l < lines; ++l)
    {
        CLine* line = score.GetLine (l);
        if (line == nullptr || (lines > 1 && CLine::Ops::GetPageNumber (*line) != m_page))
            continue;
        for (int j = 0; j < line->m_numStaves; ++j)
        {
            CStaff* staff = line->GetStaff (j);
            if (staff == nullptr)
                continue;
            staff->SetSelected (false);
            if (! line->IsStaffShown (j))
                continue;
            bool mark = false;
            if (onStaff)
                mark = staff == pressed;
            else
            {
                juce::Rectangle<int> bounds;
                CStaff::Ops::GetBounds (*staff, bounds);
                mark = gDragRect.contains (bounds.getTopLeft());
                if (mark)
                    score.m_context.m_pItem = staff;
            }
            if (mark)
            {
                staff->SetSelected (true);
                ++count;
            }
        }
    }
    return count;
}
