#include "tasks/core/CDrumTool.h"

#include "model/score/CScore.h"
#include "notation/TToolState.h"
#include "tasks/core/CSelect.h"

// 0 grace note, 1 ghost note (parentheses), 2-7 the marks.
int CDrumTool::ClickCommandOf (int itemCode)
{
    if (itemCode == 0)
        return 13582;
    if (itemCode == 1)
        return 13579;
    if (itemCode >= 2 && itemCode <= 7)
        return itemCode + 13583;
    return 0;
}

// The command of the palette's item; the pressed note stays the item.
CDrumTool::CDrumTool (CScoreItem* pressed) : CDragSelect ("Insert Percussion Mark", pressed)
{
    m_toolCmd = 0;
    m_bBarItem = true;
    m_onNote = pressed != nullptr;
    m_clickCommand = ClickCommandOf (gToolState.m_code);
}

// Only the rectangle moves.
void CDrumTool::OnMouseDrag (TDragInfo& drag)
{
    if (! m_onNote)
        CDragSelect::OnMouseDrag (drag);
}

// A click away from notes runs nothing; a press on a note changed nothing
// and is not filed (its click command still reaches the selection).
void CDrumTool::OnMouseUp (TDragInfo& drag)
{
    if (m_onNote)
    {
        m_bAddToUndo = false;
        FinishTask();
        return;
    }
    CDragSelect::OnMouseUp (drag);
    if (gDragRect.getWidth() <= 0 || gDragRect.getHeight() <= 0)
        m_clickCommand = 0;
}
