#include "tasks/edit/CAddMarkTask.h"

#include "items/CTrkBarRepair.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/score/CScore.h"
#include "model/score/CBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarVoices.h"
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

// The beat chart for an arpeggio, else the tuplets of the pass; then the
// purge and the timing.
void CAddMarkTask::EndPass()
{
    if (m_pTrkBar == nullptr)
        return;
    if (m_bArpeggioAdded)
    {
        if (m_pBar != nullptr)
            m_pBar->BuildBeatChart();
    }
    else
        CTrkBarRepair (*m_pTrkBar).RefitTuplet (m_itemSV, 0);
    m_pTrkBar->PurgeDeletedItems();
    if (m_pScore != nullptr)
        m_pScore->RecalcTiming();
    m_pTrkBar->LinkChain();
}

// The palette command's row, or the current palette tool's symbol.
bool CAddMarkTask::MarkCode (int& code, int& variant) const
{
    variant = 0;
    if (m_cmd >= FIRST_PALETTE_COMMAND && m_cmd <= LAST_PALETTE_COMMAND)
    {
        code = GetPaletteSymbolCode (m_cmd);
        return code >= 0;
    }
    if (m_cmd == CMarkTool::TOOL_COMMAND && gToolState.m_tool == CMarkTool::INSERT_TOOL && gToolState.m_tab == 0)
        return GetCurrentTool (code, variant) && code >= 0 && code <= 255;
    return false;
}

// The insert command while the articulation palette's item is the tool.
bool CAddMarkTask::FromArticulationPalette (int command)
{
    return command == CMarkTool::TOOL_COMMAND && gToolState.m_tool == CMarkTool::INSERT_TOOL && gToolState.m_tab == 0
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
// articulation palette; jazz marks go on each selected head; Alt on a
// chord turns the selected head into the mark's key switch.
void CAddMarkTask::DoItem()
{
    CCruise::DoItem();
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pTrkBar == nullptr || (item->m_type != NOTE_OBJ && item->m_type != REST_OBJ))
        return;
    int chosen = 0;
    int variant = 0;
    if (! MarkCode (chosen, variant))
        return;
    const bool articulationPalette = FromArticulationPalette (m_cmd);
    int code = chosen;
    if (articulationPalette && (code == ARPEGGIO_UP_CODE || code == ARPEGGIO_DOWN_CODE))
        code = TNoteMark::CODE_ARPEGGIO;

    // The mark filled for its item; on a staff several voices share, its
    // side follows the stem.
    TNoteMark mark = TNoteMark::Make();
    if (item->m_type == NOTE_OBJ)
    {
        TVoiceRanges ranges;
        const bool severalVoices = CTrkBarVoices (*m_pTrkBar).GetVoiceRanges (item->GetStaff(), ranges, false) > 1;
        m_pTrkBar->LinkChain();
        static_cast<CNote&> (*item).SetMark (mark, code, variant, severalVoices);
    }
    else
        CRawHead::SetMark (mark, code, variant);
    code = mark.m_code;
    if (! mark.HasMetrics())
        return;
    if (mark.IsTremolo() && m_pTrack != nullptr && m_pTrack->IsDrumTrack() && m_pTrack->m_voices[0].port != -1)
        mark.m_playback.m_tremolo = 0;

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

    // Alt on a chord: the first selected head's pitch is the key switch the
    // mark plays (stored, as every key switch, one above the key), and that
    // head leaves the chord once the mark is on. The mark goes on the chord
    // whichever head is selected, so that the head never goes for nothing.
    int keySwitchHead = -1;
    if (gAltDown && note.m_numParts > 1)
        for (int p = 0; p < note.m_numParts && keySwitchHead < 0; ++p)
            if (note.GetPart (p)->IsSelected() && note.GetPart (p)->m_pitch <= MAX_KEY_SWITCH)
                keySwitchHead = p;
    if (keySwitchHead >= 0)
        mark.m_playback.m_keySwitch[0] = static_cast<std::int8_t> (note.GetPart (keySwitchHead)->m_pitch + 1);

    if (code >= FIRST_JAZZ_CODE && code <= LAST_JAZZ_CODE)
    {
        // One mark per selected head, each moved from the first by the
        // steps between the heads (toward the stem when it points up).
        std::vector<int> positions;
        for (int p = 0; p < note.m_numParts; ++p)
            if (note.GetPart (p)->IsSelected())
                positions.push_back (note.GetPart (p)->m_sPos);
        const int sign = note.StemIsUp() ? -1 : 1;
        int vOffset = mark.m_vOffset;
        for (std::size_t i = 0; i < positions.size(); ++i)
        {
            mark.m_vOffset = static_cast<std::int16_t> (vOffset);
            item = AddMark (*item, mark);
            if (i + 1 < positions.size())
                vOffset += sign * HUNDREDTHS_PER_STEP * (positions[i] - positions[i + 1]);
        }
    }
    else if (keySwitchHead >= 0 || (note.m_numParts > 0 && note.GetPart (0)->IsSelected()))
        item = AddMark (*item, mark);
    else
        return;
    m_pCurItem = item;

    auto& marked = reinterpret_cast<CRawNote&> (*item);
    if (marked.HasFlag (CRawHead::HAS_TUPLET))
        if (CBarItem* tuplet = CTrkBarSearch (*m_pTrkBar).FindTuplet (*item))
            tuplet->SetNeedsUpdate (true);
    if (keySwitchHead >= 0)
    {
        m_pTrkBar->LinkChain();
        marked.DeleteHeadPart (keySwitchHead);
    }
}
