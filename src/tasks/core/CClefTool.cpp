#include "tasks/core/CClefTool.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CClef.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarLayout.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"

#include <algorithm>
#include <cstring>

namespace
{
    // Palette items 0-8: treble, bass, movable C, modern piccolo, modern
    // baritone, modern tenor, 8va bassa, percussion 2, percussion 1.
    constexpr int kClefKindOfItem[] = { 0, 1, 2, 7, 8, 9, 10, 11, 12 };
    // The clef rows a staff keeps: one per staff of a track of up to three.
    constexpr int kStaffClefRows = 3;
}

// The drag begins on the current position; the clef is made at once.
CClefTool::CClefTool()
{
    BeginTool ("Insert Clef", TOOL_COMMAND);
    MakeItem();
    m_bRepaintAll = true;
}

// A palette item outside the clef row has no clef.
int CClefTool::KindOfItem (int itemCode)
{
    if (itemCode < 0 || itemCode >= static_cast<int> (std::size (kClefKindOfItem)))
        return -1;
    return kClefKindOfItem[itemCode];
}

// Lines lie on even positions; an odd press goes to the line toward the middle.
int CClefTool::CClefLine (int staffPos)
{
    int line = std::clamp (staffPos, -4, 4);
    if (line % 2 != 0)
        line += line > 0 ? -1 : 1;
    return line;
}

// Bottom line (-4) alto-of-the-bottom ... top line (4).
int CClefTool::CClefKind (int line)
{
    switch (line)
    {
        case -4: return 4;
        case -2: return 5;
        case 2: return 3;
        case 4: return 6;
        default: return 2;
    }
}

// A staff keeps three clef rows; the first and last selectors name rows
// by the track, and any other index falls back to the first row.
int CClefTool::ClefRowOf (int staffIndex, int trackStaffType)
{
    if (staffIndex == 3)
        return 0;
    if (staffIndex == 5)
        return trackStaffType >= 0 && trackStaffType < kStaffClefRows ? trackStaffType : 0;
    if (staffIndex >= 0 && staffIndex < kStaffClefRows)
        return staffIndex;
    return 0;
}

// Clef changes reach to the score's end and, at its start, the tracks.
bool CClefTool::SaveRange (int firstTrack, int firstBar, int, int)
{
    m_bRelayoutPages = true;
    bool ok = SaveLines();
    if (ok && firstBar == 0)
        ok = SaveTracks();
    if (ok && m_pScore != nullptr)
        ok = SaveTrkBars (firstTrack, firstBar, firstTrack, m_pScore->GetNumBars() - 1);
    m_bUndoValid = ok;
    return ok;
}

// The kind and line from the palette, then the item or the track's clef,
// then the notes after the press keep their pitches.
void CClefTool::MakeItem()
{
    if (m_pScore == nullptr || m_pTrkBar == nullptr || m_pTrack == nullptr)
        return;
    int kind = std::max (0, KindOfItem (gToolState.m_code));
    int line = gClefTable[ValidClefIndex (kind)].refPos;
    int pct = m_engraver.smallClefPct;
    m_clefLine = NO_LINE;
    if (gToolState.m_code == MOVABLE_C_ITEM)
    {
        line = CClefLine (PressedStaffPos());
        kind = CClefKind (line);
        m_clefLine = line;
        pct += C_CLEF_EXTRA_PCT;
    }
    m_newClef = kind;

    const int slot = PressedSlot();
    const int staff = std::clamp (m_context.m_staff, 0, 7);
    m_pTrkBar->LinkChain();
    if (m_bar > 0 || slot > 0)
        InsertClefItem (kind, line, pct);
    else
        ChangeTrackClef (kind);

    m_pTrkBar->LinkChain();
    m_pTrkBar->RecalcClocks (nullptr, nullptr);
    m_pCurItem = nullptr;
    if (CItemArray* items = m_pTrkBar->GetItems())
        for (CBarItem* item : items->GetLiveRecords())
            if (item->m_type == CLEF_OBJ && item->IsMarked())
            {
                item->SetMarked (false);
                item->SetSelected (false);
                m_pCurItem = item;
                break;
            }

    CTrkBarKeys (*m_pTrkBar).ApplyClefChange (slot, staff, m_oldClef);
    if (m_pTrack->m_trackType == CTrack::TYPE_DRUM)
        m_pTrack->RenotateTrack();
}

// The clef in force at the press becomes the old one; the new clef goes in
// at the clock of the pressed slot, marked so that it is found again after
// the clocks are recomputed.
void CClefTool::InsertClefItem (int kind, int line, int pct)
{
    const int slot = PressedSlot();
    const int staff = std::clamp (m_context.m_staff, 0, 7);
    int oldClef = 0;
    int key = 0;
    CTrkBarKeys (*m_pTrkBar).GetClefAndKey (slot, staff, oldClef, key, nullptr);
    m_oldClef = oldClef;
    m_keySig = key;

    alignas (8) std::uint8_t bytes[CClef::RECORD_LENGTH] {};
    CClef& clef = *reinterpret_cast<CClef*> (bytes);
    clef.m_type = CLEF_OBJ;
    clef.m_length = CClef::RECORD_LENGTH;
    clef.m_scalePct = static_cast<std::uint8_t> (std::clamp (pct, 0, 255));
    CBar* bar = m_pScore->GetBar (m_bar);
    clef.m_clock = static_cast<std::int16_t> (bar != nullptr ? bar->PosToClock (slot) : 0);
    clef.m_slot = static_cast<std::int16_t> (slot);
    clef.m_staffByte = static_cast<std::uint8_t> (staff << BAR_ITEM_STAFF_SHIFT);
    clef.m_index = static_cast<std::uint8_t> (kind);
    clef.m_scalePos = static_cast<std::int8_t> (line);

    CBarItem* inserted = InsertOrAbort (clef);
    inserted->SetMarked (true);
    inserted->SetSelected (true);
}

// The staff's clef row and, for the track's first staff, the track's own
// clef (its transposing clef while the score shows transposed pitch).
void CClefTool::ChangeTrackClef (int kind)
{
    const int staffIndex = m_context.m_staff;
    const int row = ClefRowOf (staffIndex, m_pTrack->m_trackType);
    if (m_pStaff != nullptr)
    {
        m_oldClef = m_pStaff->GetClef (row);
        if (staffIndex >= 0 && staffIndex < kStaffClefRows)
            m_pStaff->SetClef (kind, staffIndex);
    }
    const bool firstStaff = staffIndex == 0 || staffIndex == 3;
    if (firstStaff && m_pTrack->m_trackType != CTrack::TYPE_DRUM && m_pTrack->m_trackType != CTrack::TYPE_TABLATURE)
    {
        if (m_pScore->m_settings.transposed)
            m_pTrack->SetTransposeClef (kind);
        else
            m_pTrack->SetClef (kind, true);
    }
    m_pScore->RecalcBars();
    FinishTask();
}

// Along the measure by the movement so far; a C clef also changes line.
void CClefTool::OnMouseDrag (TDragInfo& drag)
{
    if (auto* clef = reinterpret_cast<CClef*> (m_pCurItem); clef != nullptr && clef->m_type == CLEF_OBJ)
    {
        m_movedSlots += drag.slotDelta;
        clef->m_slot = static_cast<std::int16_t> (std::clamp (PressedSlot() + m_movedSlots, 0, 1023));
        if (m_clefLine != NO_LINE)
        {
            int a = drag.staffPos - m_clefLine;
            if (a >= 2)
                --a;
            else if (a <= -1)
                ++a;
            if (a >= -4 && a <= 4)
                clef->m_scalePos = static_cast<std::int8_t> (a);
        }
    }
    CDragTask::OnMouseDrag (drag);
}

// With automatic spacing the measure's chart and the system's widths are
// worked out again.
void CClefTool::OnMouseUp (TDragInfo& drag)
{
    CEditTool::OnMouseUp (drag);
    if (m_pScore == nullptr)
        return;
    if (gPrefs.m_space)
    {
        if (CBar* bar = m_pScore->GetBar (m_bar); bar != nullptr && bar->BuildBeatChart() && m_pTrkBar != nullptr)
        {
            m_pTrkBar->LinkChain();
            CTrkBarLayout (*m_pTrkBar).ArrangeItems (0);
        }
        if (CLine* line = m_pScore->GetLine (m_line))
        {
            line->ResetBarWidths (true, false);
            line->Relayout();
        }
    }
    m_pScore->RecalcBars();
}
