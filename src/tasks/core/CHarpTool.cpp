#include "tasks/core/CHarpTool.h"

#include "items/CHarpPed.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "tasks/core/ToolLinks.h"

#include <algorithm>

// The diagram is made at the press.
CHarpTool::CHarpTool()
{
    BeginTool ("Insert Harp Pedal", TOOL_COMMAND);
    MakeItem();
}

// A plain diagram at the pressed voice, clock, slot and staff.
void CHarpTool::MakeItem()
{
    if (m_pTrkBar == nullptr)
        AbortTool();
    CBarItem* item = m_pTrkBar->CreateItem (HARPPED_OBJ, static_cast<int> (m_context.m_clock));
    if (item == nullptr)
        AbortTool();
    item->IBarItem (m_voice, static_cast<int> (m_context.m_clock), PressedSlot());
    item->SetStaff (std::clamp (m_context.m_staff, 0, 7));
    static_cast<CHarpPed*> (item)->m_vOffset = V_OFFSET;
    m_pCurItem = item;
    AddUpdateTrkBar (*m_pTrkBar);
}

// Without a dialog installed the diagram stays as made.
void CHarpTool::OnMouseUp (TDragInfo& drag)
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    const bool done = item == nullptr || ! gToolLinks.runHarpPedalDlg || gToolLinks.runHarpPedalDlg (*item);
    if (done)
    {
        CEditTool::OnMouseUp (drag);
        return;
    }
    // The saved track-bar goes back whole: purging the diagram alone would
    // also rewrite the other records of the buffer.
    m_bAddToUndo = false;
    m_pCurItem = drag.pItem = nullptr;
    SwapUndoState();
    FinishTask();
}
