/*
 * Builds a new pedal record from the press position and leaves it as the task's current item,
 * ready for its end to be dragged. The constructor calls BeginTool first because MakeItem reads
 * the command, the press context and the track-bar. MakeItem takes the height from the staff's
 * notes and the end from EndOf, fills a record on the stack and hands it to InsertOrAbort.
 * Commands outside the pedal range make nothing.
 */
#include "tasks/core/CPedalTool.h"

#include "items/CPedal.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "notation/CNote.h"
#include "notation/TToolState.h"

#include <algorithm>
#include <cstring>

// The command gives the kind.
CPedalTool::CPedalTool (int command)
{
    BeginTool ("Insert Pedal", command);
    MakeItem();
}

// 700 slots on; past the measure's end the pedal reaches into the next
// one, except in the score's last measure, where it stops short of the end.
std::pair<int, int> CPedalTool::EndOf (int startSlot, bool lastBar)
{
    const int end = startSlot + SPAN;
    // Start 200 gives { 0, 900 }. Start 600 gives 1300, so { 1, 276 }, or { 0, 924 } in the last
    // bar.
    if (end <= 1024)
        return { 0, end };
    if (lastBar)
        return { 0, LAST_BAR_END };
    return { 1, end - 1024 };
}

// The pedal of the command's kind under the lowest note of the staff.
void CPedalTool::MakeItem()
{
    if (m_toolCmd < FIRST_COMMAND || m_toolCmd > LAST_COMMAND || m_pTrkBar == nullptr)
        return;
    const int kind = m_toolCmd - FIRST_COMMAND;
    const int staff = std::clamp (m_context.m_staff, 0, 7);
    const int slot = PressedSlot();

    // Starting at TOP_POS means notes can only lower the line: a lowest head at -13 gives -13, or
    // -15 with the sign.
    int low = TOP_POS;
    m_pTrkBar->LinkChain();
    if (CItemArray* items = m_pTrkBar->GetItems())
        for (CBarItem* item : items->GetLiveRecords())
            if (item->m_type == NOTE_OBJ && item->GetStaff() == staff)
                low = std::min (low, reinterpret_cast<const CNote&> (*item).GetOuterSPos (false, false));
    if (kind == CPedal::WITH_SIGN)
        low -= 2;

    // The extra POINT_LENGTH is room for the one point that the notched kind writes below.
    alignas (8) std::uint8_t bytes[CPedal::RECORD_LENGTH + CPedal::POINT_LENGTH] {};
    CPedal& pedal = *reinterpret_cast<CPedal*> (bytes);
    pedal.InitFromPlacement (m_voice, static_cast<int> (m_context.m_clock), slot, staff, kind);
    pedal.m_subType = static_cast<std::uint8_t> (kind == CPedal::WITH_SIGN ? (gToolState.m_pedalStyle & 0xFF) : 0);
    pedal.m_startSPos = pedal.m_endSPos = static_cast<std::int16_t> (low);
    pedal.SetStartStaffBits (staff);
    pedal.SetEndStaffBits (staff);
    pedal.m_startVOffset = 0;
    pedal.m_endVOffset = static_cast<std::int16_t> (kind == CPedal::BRACKET ? -100 : 0);
    pedal.m_startHOffset = 0;
    pedal.m_endHOffset = 0;
    const auto [endBar, endSlot] = EndOf (slot, m_pTrkBar->IsLastBar());
    pedal.m_endBar = static_cast<std::int16_t> (endBar);
    pedal.m_endSlot = static_cast<std::int16_t> (endSlot);
    if (kind == CPedal::NOTCHED)
    {
        pedal.GetPoint (0) = CBendPoint {};
        pedal.SetPointSlot (0, SPAN / 2);
    }

    m_pCurItem = InsertOrAbort (pedal);
    gHitPart = CBend::END_HANDLE;
    AddUpdateTrkBar (*m_pTrkBar);
}
