#include "tasks/edit/CAddSlurTask.h"

#include "items/CSlur.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "notation/CNote.h"
#include "notation/CTrkBarServices.h"
#include "notation/DragState.h"
#include "tasks/core/CSelect.h"

#include <algorithm>
#include <cstring>

namespace
{
    // The staff position of a note's first head.
    int FirstHeadPos (const CBarItem& note)
    {
        const auto& raw = static_cast<const CRawNote&> (note);
        const THeadPart* head = raw.m_numParts > 0 ? raw.GetPart (0) : nullptr;
        return head != nullptr ? head->m_sPos : 0;
    }

    // Whether a collected item is a note whose stem points up.
    bool StemUp (const CBarItem* item)
    {
        return item != nullptr && item->m_type == NOTE_OBJ && static_cast<const CRawNote&> (*item).StemIsUp();
    }

    // Whether a collected item is a grace note.
    bool IsGraceNote (const CBarItem* item)
    {
        return item != nullptr && item->m_type == NOTE_OBJ && static_cast<const CRawHead&> (*item).HasFlag (CRawHead::GRACE);
    }
}

// The template starts as an end-of-bar record.
CAddSlurTask::CAddSlurTask()
{
    ClearItem();
}

// The template as a line item.
CTieType& CAddSlurTask::Item()
{
    return *reinterpret_cast<CTieType*> (m_itemBuffer);
}

// Zeroes the buffer and leaves an end-of-bar record in it.
void CAddSlurTask::ClearItem()
{
    std::memset (m_itemBuffer, 0, sizeof (m_itemBuffer));
    m_pItem = reinterpret_cast<CBarItem*> (m_itemBuffer);
    m_pItem->SetType (EOB_OBJ);
    m_pItem->m_length = static_cast<std::int16_t> (BAR_ITEM_HEADER_SIZE);
}

// ---------------------------------------------------------------------------
// The walk.

// Template, walk by voice without repair or deselection, then deselect.
void CAddSlurTask::DoIt()
{
    ClearItem();
    InitItem();
    ClearRepairTrkBar();
    SetAutoDeselect (false);
    m_bByVoice = true;
    // The measures learn how far the new items reach, as an undo's relayout
    // would find it.
    m_bRecalcBars = 1;
    CruiseSelection();
    if (m_pScore != nullptr)
        CSelect::Of (*m_pScore).DeselectItems();
}

// Collects the voice's notes, joins a lone note to a note at clock 0 of
// the next measure, and places the item.
void CAddSlurTask::CruiseVoiceTrack()
{
    TScoreContext& context = m_pScore->m_context;
    const int savedVoice = context.m_voice;
    const std::uint8_t savedAllVoices = context.m_flags[TScoreContext::FLAG_ALL_VOICES];
    context.m_flags[TScoreContext::FLAG_ALL_VOICES] = 0;

    ClearItem();
    InitItem();
    m_maxSPos = NO_MAX;
    m_minSPos = NO_MIN;
    m_numNotes = m_numStemsUp = m_numStemsDown = 0;
    m_pFirstNote = m_pLastNote = nullptr;
    m_pFirstTrkBar = m_pLastTrkBar = nullptr;
    m_bNextBarPartner = false;

    CCruise::CruiseVoiceTrack();

    if (m_pFirstNote != nullptr && m_pLastNote == nullptr)
    {
        const int firstBar = m_pFirstTrkBar->GetBarIndex();
        int bar = firstBar;
        m_pFirstTrkBar->LinkChain();
        CBarItem* next = CTrkBarSearch (*m_pFirstTrkBar).FindNextNote (m_pFirstNote->GetItemSV(), m_pFirstNote->m_slot, &bar);
        if (next != nullptr && next->m_clock == 0 && bar == firstBar + 1)
            if (CTrkBar* nextTrkBar = m_pScore->GetTrkBar (m_curTrack, bar))
            {
                // The partner's measure may lie outside the selection: it is
                // saved before its note is marked.
                SaveTrkBar (m_curTrack, bar);
                Collect (*next, *nextTrkBar);
                AddUpdateTrkBar (*nextTrkBar);
                m_bNextBarPartner = true;
            }
    }
    if (m_pFirstNote != nullptr)
        PlaceItem();

    context.m_voice = savedVoice;
    context.m_flags[TScoreContext::FLAG_ALL_VOICES] = savedAllVoices;
}

// Notes of the walked voice are collected.
void CAddSlurTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item != nullptr && item->m_type == NOTE_OBJ && item->GetItemSV().voice == m_voice)
        AddNote();
}

// AddNote on a given note and its track-bar.
void CAddSlurTask::Collect (CBarItem& note, CTrkBar& trkBar)
{
    CScoreItem* const savedItem = m_pCurItem;
    CTrkBar* const savedTrkBar = m_pTrkBar;
    m_pCurItem = &note;
    m_pTrkBar = &trkBar;
    AddNote();
    m_pCurItem = savedItem;
    m_pTrkBar = savedTrkBar;
}

// First or last note, stem counts, the extremes on both sides.
void CAddSlurTask::AddNote()
{
    auto* note = static_cast<CBarItem*> (m_pCurItem);
    if (note == nullptr || m_pTrkBar == nullptr)
        return;
    if (m_pFirstNote == nullptr)
    {
        m_pFirstNote = note;
        m_pFirstTrkBar = m_pTrkBar;
    }
    else
        m_pLastNote = note;
    m_pLastTrkBar = m_pTrkBar;

    auto& n = static_cast<CNote&> (*note);
    if (n.StemIsUp())
        ++m_numStemsUp;
    else
        ++m_numStemsDown;
    const bool grace = IsGraceNote (m_pFirstNote);
    m_maxSPos = std::max (m_maxSPos, n.GetSlurSPos (m_pTrkBar, true, grace));
    m_minSPos = std::min (m_minSPos, n.GetSlurSPos (m_pTrkBar, false, grace));
    m_lastSPos = FirstHeadPos (*note);
    ++m_numNotes;
}

// ---------------------------------------------------------------------------
// Placing.

// A note or rest of another voice in the track-bar.
bool CAddSlurTask::HasOtherVoice (CTrkBar& trkBar, int voice)
{
    if (trkBar.GetItems() == nullptr)
        return false;
    for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
        if ((item->m_type == NOTE_OBJ || item->m_type == REST_OBJ) && item->GetItemSV().voice != voice)
            return true;
    return false;
}

// Partner in the bar, the placement steps, then the insertion (or the
// parentheses of a lone note toggled) and the collision pass.
void CAddSlurTask::PlaceItem()
{
    m_pInserted = nullptr;
    m_pFirstTrkBar->LinkChain();
    const bool isGroup = m_pItem->m_type == GROUP_OBJ;
    if (! isGroup && m_numNotes == 1)
    {
        CBarItem* cursor = m_pFirstNote;
        if (m_pFirstTrkBar->GetNextHead (cursor, m_pFirstNote->GetItemSV()) && cursor->m_type == NOTE_OBJ)
            Collect (*cursor, *m_pFirstTrkBar);
    }

    m_bLyrics = false;
    if (m_pFirstTrkBar->GetItems() != nullptr)
        for (CBarItem* item : m_pFirstTrkBar->GetItems()->GetLiveRecords())
            if (item->m_type == LYRIC_OBJ)
                m_bLyrics = true;

    // Parentheses on one note go on its selected heads; the note is not
    // marked as the start of an item that is never inserted.
    if (isGroup && ! gCtrlDown && m_numNotes == 1 && Item().GetRecordByte (TieTypeField::KIND) == 0)
    {
        auto& note = static_cast<CRawNote&> (*m_pFirstNote);
        for (int p = 0; p < note.m_numParts; ++p)
            if (THeadPart* head = note.GetPart (p); head != nullptr && head->IsSelected())
                head->m_links = static_cast<std::uint8_t> (head->m_links ^ THeadPart::PAREN);
        AddUpdateTrkBar (*m_pFirstTrkBar);
        return;
    }

    SetStart();
    SetEnd();
    SetShape();

    CTrkBar* const firstTrkBar = m_pFirstTrkBar;
    CTrkBar* const lastTrkBar = m_pLastTrkBar;
    m_pInserted = firstTrkBar->InsertItem (*m_pItem, false);
    if (m_pInserted != nullptr)
    {
        firstTrkBar->LinkChain();
        if (m_pInserted->m_type == SLUR_OBJ)
        {
            auto& slur = static_cast<CSlur&> (*m_pInserted);
            // The shape stays as placed unless the curve meets a note.
            slur.FitToNotes (false, true);
            if (m_pTrack != nullptr)
                slur.CopyTrackPlayback (*m_pTrack);
            slur.m_playback.m_offsetClock[0] = m_flag0;
            slur.m_playback.m_offsetClock[1] = m_flag1;
        }
        else
            m_pInserted->m_offsetClock = m_flag0;
        AddUpdateTrkBar (*firstTrkBar);
        // The measures the item reaches into join the ones before them for
        // the collision pass, so that a pass over its last measure reaches
        // back to its first.
        if (lastTrkBar != nullptr)
            for (int bar = firstTrkBar->GetBarIndex() + 1; bar <= lastTrkBar->GetBarIndex(); ++bar)
                if (CTrkBar* reached = m_pScore->GetTrkBar (m_curTrack, bar))
                    reached->m_linkedToPrevious = 1;
    }
    CTrkBarServices (*firstTrkBar).RedoCollisions();
    if (lastTrkBar != nullptr && lastTrkBar != firstTrkBar)
        CTrkBarServices (*lastTrkBar).RedoCollisions();
}

// Side from lyrics, other voices, grace notes and the modifier keys; the
// item set at the first note, which is marked as its start.
void CAddSlurTask::SetStart()
{
    const bool isSlur = m_pItem->m_type == SLUR_OBJ;
    const std::int8_t flag0 = isSlur ? reinterpret_cast<CSlur&> (Item()).m_playback.m_offsetClock[0] : m_pItem->m_offsetClock;
    const std::int8_t flag1 = isSlur ? reinterpret_cast<CSlur&> (Item()).m_playback.m_offsetClock[1] : 0;
    m_flag0 = flag0;
    m_flag1 = flag1;
    if (m_pFirstNote == nullptr)
        return;

    CTieType& item = Item();
    const bool isGroup = m_pItem->m_type == GROUP_OBJ && item.GetRecordByte (TieTypeField::KIND) != 3;
    bool above = true;
    if (m_bLyrics)
        above = true;
    else if (! isGroup)
    {
        const bool firstUp = StemUp (m_pFirstNote);
        if (HasOtherVoice (*m_pFirstTrkBar, m_pFirstNote->GetItemSV().voice))
            above = firstUp;
        else if (IsGraceNote (m_pFirstNote))
            above = ! (gShiftDown || (firstUp && ! gAltDown));
        else if (gAltDown)
            above = true;
        else if (gShiftDown)
            above = false;
        else
            above = ! (firstUp && m_pLastNote != nullptr && StemUp (m_pLastNote));
    }
    item.SetAbove (above);

    const std::int16_t length = item.m_length;
    item.IBarItem (m_pFirstNote->GetItemSV().voice, m_pFirstNote->m_clock, m_pFirstNote->m_slot);
    item.m_length = length;
    item.SetStaff (m_pFirstNote->GetStaff());
    if (m_pFirstNote->m_type == NOTE_OBJ)
    {
        auto& note = static_cast<CNote&> (*m_pFirstNote);
        item.SetPitch (note.m_numParts > 0 ? note.GetPart (0)->m_pitch : 0);
        item.SetStartStaffBits (note.GetStaff());
        item.m_startSPos = static_cast<std::int16_t> (note.GetOuterSPos (above, false));
    }
    else
    {
        item.SetPitch (0);
        item.SetStartStaffBits (0);
        item.m_startSPos = static_cast<std::int16_t> (m_pFirstNote->GetStaffPos());
    }
    item.SetNoteLinkOut (*m_pFirstNote, true, 0);
    if (isSlur)
    {
        reinterpret_cast<CSlur&> (item).m_playback.m_offsetClock[0] = flag0;
        reinterpret_cast<CSlur&> (item).m_playback.m_offsetClock[1] = flag1;
    }
    else
        item.m_offsetClock = flag0;
}

// The end at the last note, marked as the item's end.
void CAddSlurTask::SetEnd()
{
    if (m_pLastNote == nullptr)
        return;
    CTieType& item = Item();
    m_pLastTrkBar->LinkChain();
    if (m_pLastNote->m_type == NOTE_OBJ)
    {
        auto& note = static_cast<CNote&> (*m_pLastNote);
        item.SetEndStaffBits (note.GetStaff());
        item.m_endSPos = static_cast<std::int16_t> (note.GetOuterSPos (true, false));
    }
    else
    {
        item.SetEndStaffBits (0);
        item.m_endSPos = static_cast<std::int16_t> (m_pLastNote->GetStaffPos());
    }
    item.m_endBar = static_cast<std::int16_t> (m_pLastTrkBar->GetBarIndex() - m_pFirstTrkBar->GetBarIndex());
    item.m_endSlot = m_pLastNote->m_slot;
    item.SetNoteLinkIn (*m_pLastNote, true, 0);
    m_pFirstTrkBar->LinkChain();
}

// The end staff (a beam's staff where the slur meets the beam), then the
// slur's shape over the collected notes.
void CAddSlurTask::SetShape()
{
    CTieType& item = Item();
    auto& slur = reinterpret_cast<CSlur&> (item);
    if (m_pLastNote == nullptr)
    {
        item.m_endBar = 0;
        item.m_endSlot = static_cast<std::int16_t> (item.m_slot + 256);
        item.m_endSPos = item.m_startSPos;
        item.SetEndStaffBits (0);
        item.m_endHOffset = item.m_endVOffset = 0;
        slur.m_ctrlX0 = CSlur::SHORT_CTRL_X0;
        slur.m_ctrlX1 = CSlur::SHORT_CTRL_X1;
        slur.m_ctrlY0 = slur.m_ctrlY1 = -100;
        return;
    }
    item.m_startHOffset = 0;
    item.m_endVOffset = 0;
    m_pLastTrkBar->LinkChain();
    auto& last = static_cast<CNote&> (*m_pLastNote);
    item.SetEndStaffBits (m_pLastNote->m_type == NOTE_OBJ && last.m_numParts > 0 ? last.GetPart (0)->GetStaff() : 0);
    const bool above = item.IsAbove();
    if (m_pLastNote->m_type == NOTE_OBJ && last.HasFlag (CRawHead::HAS_BEAM) && last.StemIsUp() != above)
        if (CBarItem* beam = CTrkBarSearch (*m_pLastTrkBar).FindBeam (*m_pLastNote))
            item.SetEndStaffBits (beam->GetStaff());
    m_pFirstTrkBar->LinkChain();

    // The ends, the height and the control points: the slur's one shape rule.
    CSlur::ShapeOverNotes (slur, *m_pFirstNote, *m_pLastNote, m_maxSPos, m_minSPos, false);
}

// A slur at the context's position, solid or dashed, with its track's
// slur playback and the start offset of 10 clocks.
void CAddSlurTask::InitItem()
{
    auto& slur = reinterpret_cast<CSlur&> (Item());
    std::memset (m_itemBuffer, 0, CSlur::RECORD_LENGTH);
    slur.SetType (SLUR_OBJ);
    const TScoreContext& context = m_pScore->m_context;
    slur.IBarItem (std::clamp (context.m_voice, 0, NUM_VOICES - 1), 0, std::clamp (context.m_hPos, 0, 1023));
    slur.m_length = CSlur::RECORD_LENGTH;
    slur.SetStaff (std::clamp (context.m_staff, 0, 7));
    slur.m_style = static_cast<std::uint8_t> (m_cmd == DASHED_COMMAND ? CSlur::STYLE_DASHED : CSlur::STYLE_SOLID);
    if (CTrack* track = m_pScore->GetTrack (m_curTrack))
        slur.CopyTrackPlayback (*track);
    slur.m_playback.m_offsetClock[0] = SLUR_OFFSET_CLOCK;
    slur.m_playback.m_offsetClock[1] = 0;
}
