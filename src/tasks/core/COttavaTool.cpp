#include "tasks/core/COttavaTool.h"

#include "items/CLineClearance.h"
#include "items/COttava.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CNote.h"
#include "render/CArtist.h"

#include <algorithm>

// The command says up or down.
COttavaTool::COttavaTool (int command)
{
    BeginTool ("Insert Ottava", command);
    MakeItem();
}

// Rounded up to whole slots; a measure without a note area has no gap.
int COttavaTool::GapInSlots (int gap, int notesWidth)
{
    if (notesWidth <= 0)
        return 0;
    return (gap * 1024 + notesWidth / 2 - 1) / notesWidth;
}

// The staff's top is offset 0; one font size down is 100.
int COttavaTool::OffsetOfPos (int staffPos) const
{
    if (m_pStaff == nullptr)
        return 0;
    const int row = std::clamp (m_context.m_staff, 0, 2);
    const float size = m_pStaff->GetFontSize (row);
    if (size <= 0.0f)
        return 0;
    const int y = m_pStaff->PosToY (staffPos, row, 0) - m_pStaff->GetTop (row);
    return static_cast<int> (static_cast<float> (y) * 100.0f / size);
}

// Over every note of the track-bar: the line clears the outermost head by
// four positions and the end follows the last note by the gap.
void COttavaTool::MakeItem()
{
    gHitPart = COttava::HOOK_HANDLE;
    CBar* bar = m_pScore != nullptr ? m_pScore->GetBar (m_bar) : nullptr;
    if (bar == nullptr || m_pTrkBar == nullptr)
        AbortTool();

    const int scale = m_pScore->IsLinearView() ? m_pScore->m_linearZoom : m_pScore->m_pageScale;
    const int gap = gPrinting ? PRINT_GAP : (scale + 25) * 28 / 100;
    const int f = GapInSlots (gap, bar->GetNotesRight() - bar->GetNotesLeft());

    const bool up = m_toolCmd == UP_COMMAND;
    const int start = PressedSlot();
    int end = start + DEFAULT_SPAN;
    int y = up ? -DEFAULT_V_OFFSET : DEFAULT_V_OFFSET;
    m_pTrkBar->LinkChain();
    if (CItemArray* items = m_pTrkBar->GetItems())
        for (CBarItem* item : items->GetLiveRecords())
        {
            if (item->m_type != NOTE_OBJ)
                continue;
            const auto& note = reinterpret_cast<const CNote&> (*item);
            if (up)
                y = std::min (y, OffsetOfPos (note.GetOuterSPos (true, false) + 4));
            else
                y = std::max (y, OffsetOfPos (note.GetOuterSPos (false, false) - 4));
            end = std::min (item->m_slot + f, 1023);
        }

    const int staff = std::clamp (m_context.m_staff, 0, 7);
    // A new ottava shows its dashed line with the end hook.
    CBarItem* ottava = m_pScore->AddOttava (m_bar, start, m_bar, end, m_curTrack, y,
                                            up ? COttava::OTTAVA_ALTA : COttava::OTTAVA_BASSA,
                                            COttava::DASHED | COttava::SHOW_BRACKETS, staff);
    if (ottava == nullptr)
        AbortTool();
    m_pCurItem = ottava;
    AddUpdateTrkBar (*m_pTrkBar);
}

// A line dragged down onto the notes is lifted clear of them again, one
// offset per system it crosses.
void COttavaTool::OnMouseUp (TDragInfo& drag)
{
    if (m_pCurItem != nullptr && m_pTrkBar != nullptr)
    {
        m_pTrkBar->LinkChain();
        if (auto* item = static_cast<CBarItem*> (m_pCurItem); item->IsOttava() && item->m_length >= COttava::RECORD_LENGTH)
            CLineClearance (*m_pTrkBar).PlaceOttava (static_cast<COttava&> (*item));
    }
    CEditTool::OnMouseUp (drag);
}
