#include "tasks/core/CDragScaleTask.h"

#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "tasks/core/CSelect.h"

#include <algorithm>

std::vector<std::pair<int, int>> gScaleMarkedStaves;

// No staff marked.
void ResetDragScaleGlobals()
{
    gScaleMarkedStaves.clear();
}

// Whether the pair is in the list.
bool CDragScaleTask::IsScaleMarked (int system, int staff)
{
    return std::find (gScaleMarkedStaves.begin(), gScaleMarkedStaves.end(), std::pair (system, staff))
           != gScaleMarkedStaves.end();
}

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

// Every shown staff of the page whose top-left corner lies in the
// rectangle, or the pressed staff; each becomes the context's item in turn.
int CDragScaleTask::MarkStaves()
{
    CScore& score = *m_pScore;
    const CScoreItem* pressed = score.m_context.m_pItem;
    const bool onStaff = pressed != nullptr && pressed->GetType() == STAFF_OBJ;
    gScaleMarkedStaves.clear();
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
            if (staff == nullptr || ! staff->IsVisible())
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
                gScaleMarkedStaves.emplace_back (l, j);
                ++count;
            }
        }
    }
    return count;
}
