#include "tasks/core/CManualSlurTool.h"

#include "items/CSlur.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CNote.h"

#include <algorithm>

// The command says solid or dashed.
CManualSlurTool::CManualSlurTool (int command)
{
    BeginTool ("Insert Slur", command);
    MakeItem();
}

// A slur above the press, or below it when the press lies under the
// nearest note of its staff and voice.
void CManualSlurTool::MakeItem()
{
    m_minPos = -OPEN;
    m_maxPos = OPEN;
    if (m_pTrkBar == nullptr)
        AbortTool();
    m_pTrkBar->LinkChain();
    const int staff = std::clamp (m_context.m_staff, 0, 7);
    const int slot = PressedSlot();
    const int staffPos = PressedStaffPos();

    bool above = true;
    if (CBarItem* near = CTrkBarSearch (*m_pTrkBar).FindNearestHead (TItemSV { staff, m_voice }, slot, true);
        near != nullptr && near->m_type == NOTE_OBJ
        && staffPos < reinterpret_cast<const CNote&> (*near).GetOuterSPos (true, false))
        above = false;

    CBarItem* item = m_pTrkBar->CreateItem (SLUR_OBJ, static_cast<int> (m_context.m_clock));
    if (item == nullptr)
        AbortTool();
    auto& slur = static_cast<CSlur&> (*item);
    slur.IBarItem (m_voice, static_cast<int> (m_context.m_clock), slot);
    slur.SetStaff (staff);
    slur.m_endSlot = static_cast<std::int16_t> (slot + START_SPAN);
    slur.m_ctrlX0 = CTRL_X0;
    slur.m_ctrlX1 = CTRL_X1;
    slur.m_ctrlY0 = slur.m_ctrlY1 = static_cast<std::int16_t> (above ? CTRL_Y : -CTRL_Y);
    slur.m_spanFlags = static_cast<std::uint8_t> ((staff & 7) * 36);
    slur.SetAbove (above);
    if (above)
        m_minPos = staffPos + 7;
    else
        m_maxPos = staffPos - 7;
    slur.m_startSPos = slur.m_endSPos = static_cast<std::int16_t> (staffPos);
    slur.m_style = static_cast<std::uint8_t> (m_toolCmd == DASHED_COMMAND ? CSlur::STYLE_DASHED : CSlur::STYLE_SOLID);
    if (const CTrack* track = m_pScore->GetTrack (m_curTrack))
        slur.CopyTrackPlayback (*track);

    m_pCurItem = item;
    gHitPart = CSlur::END_HANDLE;
    AddUpdateTrkBar (*m_pTrkBar);
}

// The end at the pointer's staff position; the curve's height by how far
// the start lies from the bound on its side.
void CManualSlurTool::OnMouseDrag (TDragInfo& drag)
{
    if (auto* slur = static_cast<CSlur*> (m_pCurItem); slur != nullptr && slur->m_type == SLUR_OBJ)
    {
        if (CStaff* staff = DragStaff())
            drag.staffPos = staff->YToPos (drag.curPt[1], 0);
        slur->m_endSPos = static_cast<std::int16_t> (drag.staffPos);
        slur->m_endVOffset = 0;
        const int bound = slur->IsAbove() ? m_minPos : m_maxPos;
        slur->m_ctrlY0 = slur->m_ctrlY1 = static_cast<std::int16_t> ((slur->m_startSPos - bound) * 50 - 25);
    }
    CDragTask::OnMouseDrag (drag);
}

// Two or more notes under the slur: the slur runs from the first to the
// last and is fitted to them.
void CManualSlurTool::OnMouseUp (TDragInfo& drag)
{
    CEditTool::OnMouseUp (drag);
    auto* slur = static_cast<CSlur*> (drag.pItem);
    if (slur == nullptr || slur->m_type != SLUR_OBJ || m_pTrkBar == nullptr)
        return;
    // The end handle's drag moved the end by its offset; a slur drawn by
    // hand ends where the pointer was let go.
    if (drag.bMoved && gDragContext.m_measure >= m_bar)
    {
        slur->m_endBar = static_cast<std::int16_t> (gDragContext.m_measure - m_bar);
        slur->m_endSlot = static_cast<std::int16_t> (std::clamp (gDragContext.m_hPos, 0, 1023));
        slur->m_endHOffset = 0;
    }
    const auto notes = NotesUnder (*slur);
    if (notes.size() < 2)
        return;

    const auto& [firstBar, first] = notes.front();
    const auto& [lastBar, last] = notes.back();
    // The measures after the first whose notes the slur now reaches are
    // saved before their notes learn of it; without room to save them the
    // slur keeps its drawn shape.
    for (int bar = m_bar + 1; bar <= lastBar; ++bar)
        if (! SaveTrkBar (m_curTrack, bar))
            return;
    if (firstBar == m_bar)
    {
        slur->m_slot = first->m_slot;
        slur->m_clock = first->m_clock;
    }
    slur->m_endBar = static_cast<std::int16_t> (lastBar - m_bar);
    slur->m_endSlot = last->m_slot;
    if (slur->m_notePct == 0)
        slur->m_notePct = 100;

    // The extremes over every note under the slur, each with the first
    // note's grace flag.
    const bool grace = first->IsNote() && reinterpret_cast<const CRawHead&> (*first).HasFlag (CRawHead::GRACE);
    int maxSPos = -OPEN;
    int minSPos = OPEN;
    for (const auto& [bar, note] : notes)
    {
        auto& n = reinterpret_cast<CNote&> (*note);
        CTrkBar* trkBar = m_pScore->GetTrkBar (m_curTrack, bar);
        maxSPos = std::max (maxSPos, n.GetSlurSPos (trkBar, true, grace));
        minSPos = std::min (minSPos, n.GetSlurSPos (trkBar, false, grace));
    }
    // The first measure knows how far its items reach, as a relayout finds it.
    if (CBar* start = m_pScore->GetBar (m_bar))
        start->m_maxCrossBar = static_cast<std::int16_t> (std::max<int> (start->m_maxCrossBar, slur->m_endBar));
    m_pTrkBar->LinkChain();
    // The end notes of the slur's voice learn the slur (the first only
    // where the slur starts on it); its shape is the slur commands' own.
    const int voice = slur->GetItemSV().voice;
    if (firstBar == m_bar && first->GetItemSV().voice == voice)
        slur->SetNoteLinkOut (*first, true, 0);
    if (last->GetItemSV().voice == voice)
        slur->SetNoteLinkIn (*last, true, 0);
    CSlur::ShapeOverNotes (*slur, *first, *last, maxSPos, minSPos, true);
    // The curve is pushed clear of any note it meets.
    slur->FitToNotes (false, true);
}

// From the slur's bar on, not past the score's last measure; in its bar
// not before its start, in its end bar not after its end.
std::vector<std::pair<int, CBarItem*>> CManualSlurTool::NotesUnder (const CBarItem& item) const
{
    const auto& slur = static_cast<const CSlur&> (item);
    std::vector<std::pair<int, CBarItem*>> notes;
    const int endBar = m_bar + std::max (0, static_cast<int> (slur.m_endBar));
    for (int bar = m_bar; bar <= endBar && notes.size() < MAX_NOTES; ++bar)
    {
        CTrkBar* trkBar = m_pScore->GetTrkBar (m_curTrack, bar);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            break;
        for (CBarItem* record : trkBar->GetItems()->GetLiveRecords())
        {
            if (record->m_type != NOTE_OBJ || notes.size() >= MAX_NOTES)
                continue;
            if (bar == m_bar && record->m_slot < slur.m_slot)
                continue;
            if (bar == endBar && record->m_slot > slur.m_endSlot)
                continue;
            notes.emplace_back (bar, record);
        }
        if (trkBar->IsLastBar())
            break;
    }
    return notes;
}
