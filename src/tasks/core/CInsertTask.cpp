#include "tasks/core/CInsertTask.h"

#include "items/CGroup.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "tasks/core/CSelect.h"

#include <cstring>

// Begins "Insert" with the command the page view runs on the selection.
CInsertTask::CInsertTask (int command, CScoreItem* item) : CDragSelect ("Insert", item)
{
    m_clickCommand = command;
}

// Selects by the gesture; a click on an empty selection inserts a brace or
// bracket, or drops the parentheses command.
void CInsertTask::OnMouseUp (TDragInfo& drag)
{
    CDragSelect::OnMouseUp (drag);
    m_bAddToUndo = false;
    if (m_pTrkBar != nullptr)
        m_pTrkBar->LinkChain();
    if (drag.bMoved || m_pScore == nullptr)
        return;
    CSelect& select = CSelect::Of (*m_pScore);
    if (m_clickCommand == BRACE_COMMAND || m_clickCommand == BRACKET_COMMAND)
    {
        if (select.HasSelection())
            return;
        select.DeselectItems();
        m_pInserted = AddGroupAtPress (m_clickCommand == BRACKET_COMMAND);
        // A group that found no room changed nothing, so nothing is filed.
        m_bAddToUndo = m_pInserted != nullptr;
        m_clickCommand = 0;
    }
    else if (m_clickCommand == PARENTHESES_COMMAND && ! select.HasSelection())
    {
        select.DeselectItems();
        m_clickCommand = 0;
    }
}

// A brace or bracket at the pressed voice, clock, slot, staff and staff
// position, inserted by clock into the pressed track-bar.
CBarItem* CInsertTask::AddGroupAtPress (bool bracket)
{
    const TScoreContext& press = gDragContext;
    CTrkBar* trkBar = m_pScore->GetTrkBar (press.m_track, press.m_measure);
    if (trkBar == nullptr || trkBar->GetItems() == nullptr)
        return nullptr;
    if (! SaveTrkBar (press.m_track, press.m_measure))
        return nullptr;

    alignas (8) std::uint8_t bytes[CGroup::RECORD_LENGTH] {};
    CGroup& group = *reinterpret_cast<CGroup*> (bytes);
    group.InitFromPlacement (m_voice, static_cast<int> (press.m_clock), press.m_hPos, press.m_staff);
    group.m_kind = static_cast<std::uint8_t> (bracket ? CGroup::VERTICAL_BRACKET : CGroup::BRACE);
    if (bracket)
        group.m_startHOffset = BRACKET_H_OFFSET;
    group.m_amount = GROUP_SIZE;
    group.m_endSlot = GROUP_END_SLOT;
    group.m_startSPos = group.m_endSPos = static_cast<std::int16_t> (press.m_hitValues[0]);

    CBarItem* space = trkBar->GetItems()->InsertSpace (group.m_clock, CGroup::RECORD_LENGTH, true);
    if (space == nullptr)
        return nullptr;
    std::memcpy (static_cast<void*> (space), bytes, CGroup::RECORD_LENGTH);
    m_pCurItem = space;
    AddUpdateTrkBar (*trkBar);
    return space;
}
