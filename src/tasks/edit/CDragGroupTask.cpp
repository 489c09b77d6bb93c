#include "tasks/edit/CDragGroupTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/items/TDragInfo.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/CNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarServices.h"
#include "notation/DragState.h"
#include "prefs/TPrefs.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CDragNoteTask.h"

#include <algorithm>

namespace
{
    // Whether an item is a note or a raw note.
    bool IsGroupNote (const CBarItem& item)
    {
        return item.m_type == NOTE_OBJ || item.m_type == RAWNOTE_OBJ;
    }

    // The head parts of a note or raw note.
    CRawNote& GroupNote (CBarItem& item)
    {
        return *reinterpret_cast<CRawNote*> (&item);
    }
}

// The whole score saved; the range and its tie chains.
bool CDragGroupTask::BeginTask (CScore* score, const juce::String& name, CScoreItem* item)
{
    CScoreTask::BeginTask (score, name);
    if (score == nullptr)
        return true;
    SaveAll();
    m_pCurItem = item;
    m_drag = TDragInfo {};
    m_drag.bAxisLock = true;
    m_bCanConstrain = m_bWaitThreshold = true;
    m_bBarItem = gFoundTrkBar != nullptr;
    if (gFoundTrkBar != nullptr)
        m_pTrkBar = gFoundTrkBar;
    m_drag.pTrkBar = m_pTrkBar;
    m_hitState[0] = gHitPart;
    m_hitState[1] = gHitIndex;
    m_hitState[2] = gHitArea;
    score->CopyContext (gDragContext);
    m_lastSystem = m_line;
    const CSelect& selection = CSelect::Of (*score);
    m_firstBar = selection.m_firstBar;
    m_lastBar = selection.m_lastBar;
    m_firstTrack = selection.m_firstTrack;
    m_lastTrack = selection.m_lastTrack;
    if (m_firstBar != 0x7fff && m_firstTrack != 0x7fff)
        SelectTiedNotes (m_firstTrack, m_firstBar, m_lastTrack, m_lastBar);
    m_numSelected = CSelect::Of (*score).m_numSelected;
    return true;
}

// The pressed note by its ordinal in the pressed track-bar.
CRawNote* CDragGroupTask::PressedNote() const
{
    if (m_ordinal < 0 || m_pScore == nullptr)
        return nullptr;
    CTrkBar* trkBar = m_pScore->GetTrkBar (m_curTrack, m_pressedBar);
    CBarItem* cursor = nullptr;
    for (int n = 0; trkBar != nullptr && trkBar->GetNextAnyNoteOrRaw (cursor); ++n)
        if (n == m_ordinal)
            return &GroupNote (*cursor);
    return nullptr;
}

// The marked head part; a chord re-sorted by pitch keeps the mark on it.
int CDragGroupTask::MarkedPart (const CRawNote& note)
{
    for (int n = 0; n < note.m_numParts; ++n)
        if ((note.GetPart (n)->m_slide & PRESSED_MARK) != 0)
            return n;
    return 0;
}

// The ordinal of the pressed note; its head sounds and is marked.
void CDragGroupTask::OnMouseDown (TDragInfo& drag)
{
    m_ordinal = -1;
    m_accum = 0;
    m_pressedBar = m_pTrkBar != nullptr ? m_pTrkBar->GetResolvedBarIndex() : m_bar;
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || ! IsGroupNote (*item) || m_pTrkBar == nullptr)
        return;
    CRawNote& note = GroupNote (*item);
    const int part = std::clamp (m_hitState[0], 0, std::max (0, note.m_numParts - 1));
    if (gEditMidiData || item->m_type == RAWNOTE_OBJ)
    {
        const THeadPart& head = *note.GetPart (part);
        CBar* bar = m_pScore->GetBar (m_pressedBar);
        const int start = item->m_clock + head.m_offsetTime;
        const int startX = bar != nullptr ? bar->PosToX (bar->ClockToPos (start, true)) : 0;
        const int endX = bar != nullptr ? bar->PosToX (bar->ClockToPos (start + head.m_clocks, true)) : 0;
        m_bEditEnd = head.m_clocks <= CDragNoteTask::MIN_PLAYED || drag.startPt[0] * 2 > startX + endX;
    }
    CBarItem* cursor = nullptr;
    int count = 0;
    while (m_pTrkBar->GetNextAnyNoteOrRaw (cursor) && cursor != item)
        ++count;
    m_ordinal = count;
    SaveTrkBar (*m_pTrkBar);
    PlayNoteParts (*item, gPrefs.m_dragChord ? ALL_HEADS : part);
    note.GetPart (part)->m_slide |= PRESSED_MARK;
}

// The drag by its kind; nothing while the range is unset.
void CDragGroupTask::OnMouseDrag (TDragInfo& drag)
{
    CDragNoteTask::HidePointer (drag.pView, true);
    if (m_firstBar == 0x7fff || m_firstTrack == 0x7fff || m_pScore == nullptr)
        return;
    if (m_hitState[2] == HIT_AREA_TIMING)
    {
        if (drag.bVertical)
            AdjustSelectedVelocities (drag);
        FinishTask();
        return;
    }
    if (gEditMidiData && PressedNote() != nullptr && drag.bHorizontal)
    {
        AdjustSelectedTimes (drag);
        FinishTask();
        return;
    }
    int step = 0;
    if (drag.bVertical)
    {
        m_accum += std::max (1, m_pScore->ToView (1));
        const CStaff* staff = DragStaff();
        const int threshold = staff != nullptr ? staff->GetFontSizeValue() / 2 : 12;
        if (m_accum < threshold)
            return;
        m_accum = 0;
        step = drag.curPt[1] < drag.prevPt[1] ? 1 : -1;
    }
    MoveSelectedItems (drag, step);
    FinishTask();
}

// Every selected head part of the notes and raw notes of the range, with
// its track-bar saved before it is handed over; each track-bar walked is
// queued for repaint.
void CDragGroupTask::ForEachSelectedHead (const std::function<void (THeadPart&)>& action)
{
    for (int t = m_firstTrack; t <= m_lastTrack; ++t)
        for (int b = m_firstBar; b <= m_lastBar; ++b)
        {
            CTrkBar* trkBar = m_pScore->GetTrkBar (t, b);
            if (trkBar == nullptr)
                continue;
            CBarItem* cursor = nullptr;
            while (trkBar->GetNextAnyNoteOrRaw (cursor))
            {
                CRawNote& note = GroupNote (*cursor);
                for (int n = 0; n < note.m_numParts; ++n)
                    if (THeadPart& head = *note.GetPart (n); head.IsSelected())
                    {
                        SaveTrkBar (*trkBar);
                        action (head);
                    }
            }
            AddUpdateTrkBar (*trkBar);
        }
}

// velocity += previous y − current y over the range, within 1-127.
void CDragGroupTask::AdjustSelectedVelocities (const TDragInfo& drag)
{
    const int change = drag.prevPt[1] - drag.curPt[1];
    ForEachSelectedHead ([change] (THeadPart& head) {
        head.m_onVelocity = static_cast<std::uint8_t> (std::clamp (head.m_onVelocity + change, 1, 127));
    });
}

// The time rule of a single note drag for every selected head of the range.
void CDragGroupTask::AdjustSelectedTimes (const TDragInfo& drag)
{
    CBar* bar = m_pScore->GetBar (m_pressedBar);
    CTrkBar* pressed = m_pScore->GetTrkBar (m_curTrack, m_pressedBar);
    if (bar == nullptr || pressed == nullptr)
        return;
    const int amount = CDragNoteTask::PixelsToClocks (drag.pixelDelta[0], pressed->GetBarLength(), bar->GetWidth(), m_timeRest);
    if (amount == 0)
        return;
    const bool editEnd = m_bEditEnd;
    ForEachSelectedHead ([amount, editEnd] (THeadPart& head) {
        CDragNoteTask::ApplyHeadTime (head, amount, editEnd, gShiftDown);
    });
}

// Each selected item of each track-bar of the range: sideways by its own
// drag operation, up or down by a staff step or 25 offset units; rests stay
// in a vertical drag of several items. Then stems, ties and accidentals,
// and with "Collisions" the collision pass.
void CDragGroupTask::MoveSelectedItems (const TDragInfo& drag, int step)
{
    const bool vertical = step != 0;
    const bool chromatic = gPrefs.m_dragChromatic != gShiftDown;
    CRawNote* const pressedNote = PressedNote();
    // Items moved together take no first-step action of their own (a beam's
    // Alt feathering belongs to a drag of that beam alone).
    TDragInfo sideways = drag;
    sideways.bFirstStep = false;
    for (int t = m_firstTrack; t <= m_lastTrack; ++t)
        for (int b = m_firstBar; b <= m_lastBar; ++b)
        {
            CTrkBar* trkBar = m_pScore->GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            trkBar->LinkChain();
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                if (! item->IsSelected() || (vertical && item->m_type == REST_OBJ && m_numSelected > 1))
                    continue;
                SaveTrkBar (*trkBar);
                if (! vertical)
                {
                    item->MoveTo (sideways);
                    continue;
                }
                const bool pressed = pressedNote != nullptr && item == reinterpret_cast<CBarItem*> (pressedNote);
                if (pressed)
                    StopNoteParts (*item, gPrefs.m_dragChord ? ALL_HEADS : MarkedPart (*pressedNote));
                if (IsGroupNote (*item))
                {
                    CRawNote& note = GroupNote (*item);
                    int clef = 0, key = 0;
                    CTrkBarKeys (*trkBar).GetClefAndKey (item->m_slot, item->GetItemSV().staff, clef, key, nullptr);
                    for (int n = 0; n < note.m_numParts; ++n)
                        if (note.GetPart (n)->IsSelected())
                            note.StepHead (n, clef, key, step > 0, chromatic);
                }
                else if (item->m_type == REST_OBJ)
                    item->Nudge (0, step);
                else
                {
                    TDragInfo offset;
                    offset.unitDelta[1] = -OFFSET_STEP * step;
                    offset.pixelDelta[1] = offset.unitDelta[1];
                    item->MoveTo (offset);
                }
                if (pressed)
                {
                    const int part = MarkedPart (*pressedNote);
                    if (CStaff* staff = DragStaff())
                        CDragNoteTask::PlacePointer (drag.pView, { drag.startPt[0], staff->PosToY (pressedNote->GetPart (part)->m_sPos, 0, 0) });
                    PlayNoteParts (*item, gPrefs.m_dragChord ? ALL_HEADS : part);
                }
            }
            CDragNoteTask::RelayoutSelectedNotes (*trkBar, t);
            trkBar->UpdateMarkedItems (vertical ? 1 : 0);
            CTrkBarKeys (*trkBar).RedoAccidentals();
            AddUpdateTrkBar (*trkBar);
        }
    // The items kept clear of the notes are placed again around where the
    // notes went (the pass starts at the measure before the task's own).
    if (gPrefs.m_collisions)
    {
        if (m_pTrkBar != nullptr)
            CTrkBarServices (*m_pTrkBar).RedoCollisions();
        m_bRepaintAll = true;
    }
    if (m_pTrkBar != nullptr)
        m_pTrkBar->LinkChain();
}

// The pressed head silenced and unmarked.
void CDragGroupTask::OnMouseUp (TDragInfo& drag)
{
    CDragNoteTask::HidePointer (drag.pView, false);
    if (CRawNote* note = PressedNote())
    {
        const int part = MarkedPart (*note);
        StopNoteParts (*note, gPrefs.m_dragChord ? ALL_HEADS : part);
        note->GetPart (part)->m_slide &= static_cast<std::uint8_t> (~PRESSED_MARK);
    }
    drag.pItem = m_pCurItem;
    FinishTask();
}
