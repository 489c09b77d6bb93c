#include "tasks/core/CEditTool.h"

#include "items/CTrkBarCollisions.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"

#include <algorithm>

// The tool's hit part 3 lets the item's own drag move its far end.
void CEditTool::BeginTool (const juce::String& name, int toolCmd)
{
    CDragTask::BeginTask (gScore, name, nullptr);
    gFoundTrkBar = m_pTrkBar;
    gHitPart = 3;
    m_bBarItem = true;
    m_toolCmd = toolCmd;
}

// The constructor is left through the throw; the page view deletes nothing.
void CEditTool::AbortTool()
{
    SwapUndoState();
    ThrowMemoryError();
}

// The track-bar's own insertion by clock.
CBarItem* CEditTool::InsertOrAbort (CBarItem& record)
{
    CBarItem* inserted = m_pTrkBar != nullptr ? m_pTrkBar->InsertItem (record, false) : nullptr;
    if (inserted == nullptr)
        AbortTool();
    return inserted;
}

// The slot of the press, never past the measure's last slot.
int CEditTool::PressedSlot() const
{
    return std::clamp (m_context.m_hPos, 0, 1023);
}

// Filed whether or not the pointer moved: the press itself made the item.
void CEditTool::OnMouseUp (TDragInfo& drag)
{
    m_bAddToUndo = true;
    CDragTask::OnMouseUp (drag);
    if (m_pCurItem != nullptr && m_pTrkBar != nullptr)
    {
        CTrkBarCollisions (*m_pTrkBar).AvoidCollisions (*static_cast<CBarItem*> (m_pCurItem));
        m_pTrkBar->LinkChain();
    }
    // A new item may reach across barlines; the measures learn it now, as
    // undo and redo will work it out.
    if (m_pScore != nullptr)
        m_pScore->RecalcBars();
}
