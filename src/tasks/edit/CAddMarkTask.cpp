#include "tasks/edit/CAddMarkTask.h"

#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "notation/CRawNote.h"
#include "notation/TNoteMark.h"
#include "notation/TToolState.h"
#include "render/UiNameTables.h"
#include "tasks/core/CMarkTool.h"

#include <algorithm>
#include <vector>

// The marked items stay selected.
void CAddMarkTask::DoIt()
{
    m_bArpeggioAdded = false;
    SetAutoDeselect (false);
    CopyRange();
    m_bBothStaves = m_range[FIRST_STAFF] == 0 && m_range[LAST_STAFF] == 1;
    CruiseSelection();
}

// The beat chart again once an arpeggio stands in the measure.
void CAddMarkTask::EndPass()
{
    if (m_bArpeggioAdded && m_pBar != nullptr)
        m_pBar->BuildBeatChart();
}

// The palette command's row, or the current palette tool's item.
int CAddMarkTask::MarkCode() const
{
    if (m_cmd >= FIRST_PALETTE_COMMAND && m_cmd <= LAST_PALETTE_COMMAND)
        return GetPaletteSymbolCode (m_cmd);
    if (m_cmd == CMarkTool::TOOL_COMMAND && gToolState.m_tool == CMarkTool::INSERT_TOOL)
        return CMarkTool::CurrentMarkCode();
    return -1;
}

// The insert command while the articulation palette's item is the tool.
bool CAddMarkTask::FromArticulationPalette (int command)
{
    return command == CMarkTool::TOOL_COMMAND && gToolState.m_tool == CMarkTool::INSERT_TOOL
           && gToolState.m_kind == CMarkTool::ARTICULATIONS_PALETTE;
}

// The mark behind the note's marks.
CBarItem* CAddMarkTask::AddMark (CBarItem& item, const TNoteMark& mark)
{
    CRawHead* result = reinterpret_cast<CRawHead&> (item).AddMark (*m_pTrkBar->GetItems(), mark);
    if (result == nullptr)
        ThrowMemoryError();
    return reinterpret_cast<CBarItem*> (result);
}

// Rests take only their marks; tied notes are passed over from the
// articulation palette; jazz marks go on each selected head.
void CAddMarkTask::DoItem()
{
    CCruise::DoItem();
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pTrkBar == nullptr || (item->m_type != NOTE_OBJ && item->m_type != REST_OBJ))
        return;
    int code = MarkCode();
    if (code < 0)
        return;
    const bool articulationPalette = FromArticulationPalette (m_cmd);
    const int chosen = code;
    if (articulationPalette && (code == ARPEGGIO_UP_CODE || code == ARPEGGIO_DOWN_CODE))
        code = TNoteMark::CODE_ARPEGGIO;
    TNoteMark mark {};
    mark.m_code = static_cast<std::uint8_t> (code);
    mark.m_length = static_cast<std::int16_t> (TNoteMark::GetLengthForCode (code));
    if (item->m_type == REST_OBJ)
    {
        if (std::find (std::begin (REST_MARKS), std::end (REST_MARKS), code) != std::end (REST_MARKS))
            m_pCurItem = AddMark (*item, mark);
        return;
    }

    auto& note = static_cast<CRawNote&> (*item);
    if (articulationPalette && code < FIRST_NON_ARTICULATION)
        for (int p = 0; p < note.m_numParts; ++p)
            if ((note.GetPart (p)->m_links & THeadPart::TIE_IN) != 0)
                return;

    if (code == TNoteMark::CODE_ARPEGGIO)
    {
        m_bArpeggioAdded = true;
        if (chosen == ARPEGGIO_UP_CODE)
            mark.m_flags = static_cast<std::uint8_t> ((mark.m_flags | TNoteMark::ARROW_UP) & ~TNoteMark::ARROW_DOWN);
        else if (chosen == ARPEGGIO_DOWN_CODE)
            mark.m_flags = static_cast<std::uint8_t> ((mark.m_flags | TNoteMark::ARROW_DOWN) & ~TNoteMark::ARROW_UP);
        if (m_bBothStaves)
        {
            // One arpeggio from the upper staff reaches down to the
            // lower staff's chord of the same voice and clock.
            if (item->GetStaff() != 0)
                return;
            CBarItem* cursor = nullptr;
            while (m_pTrkBar->GetNextNote (cursor, TItemSV { 1, item->GetItemSV().voice }))
                if (cursor->m_clock == item->m_clock)
                    mark.m_arpeggio.endStaff = 1;
            m_pTrkBar->LinkChain();
        }
    }

    if (code >= FIRST_JAZZ_CODE && code <= LAST_JAZZ_CODE)
    {
        // One mark per selected head, each moved from the first by the
        // steps between the heads (toward the stem when it points up).
        std::vector<int> positions;
        for (int p = 0; p < note.m_numParts; ++p)
            if (note.GetPart (p)->IsSelected())
                positions.push_back (note.GetPart (p)->m_sPos);
        const int sign = note.StemIsUp() ? -1 : 1;
        int vOffset = 0;
        for (std::size_t i = 0; i < positions.size(); ++i)
        {
            mark.m_vOffset = static_cast<std::int16_t> (vOffset);
            item = AddMark (*item, mark);
            if (i + 1 < positions.size())
                vOffset += sign * HUNDREDTHS_PER_STEP * (positions[i] - positions[i + 1]);
        }
        m_pCurItem = item;
        return;
    }
    if (note.m_numParts > 0 && note.GetPart (0)->IsSelected())
        m_pCurItem = AddMark (*item, mark);
}
