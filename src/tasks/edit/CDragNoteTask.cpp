#include "tasks/edit/CDragNoteTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/AutoBeam.h"
#include "notation/CNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarRests.h"
#include "notation/CTrkBarServices.h"
#include "notation/DragState.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CNotateTask.h"
#include "tasks/edit/EditTaskGlobals.h"

#include <algorithm>

TNoteDragLinks gNoteDragLinks;

namespace
{
    // A head part's velocity kept within the velocity bar's range.
    std::uint8_t ClampVelocity (int velocity)
    {
        return static_cast<std::uint8_t> (std::clamp (velocity, CDragNoteTask::MIN_VELOCITY, CDragNoteTask::MAX_VELOCITY));
    }
}

CDragNoteTask::~CDragNoteTask() = default;

// The link, or the view's own cursor.
void CDragNoteTask::HidePointer (void* view, bool hidden)
{
    if (gNoteDragLinks.hidePointer)
        gNoteDragLinks.hidePointer (view, hidden);
    else if (auto* component = static_cast<juce::Component*> (view))
        component->setMouseCursor (hidden ? juce::MouseCursor::NoCursor : juce::MouseCursor::NormalCursor);
}

// The link, or the desktop's pointer at the view's point.
void CDragNoteTask::PlacePointer (void* view, juce::Point<int> point)
{
    if (gNoteDragLinks.setPointer)
        gNoteDragLinks.setPointer (view, point);
    else if (auto* component = static_cast<juce::Component*> (view))
        juce::Desktop::setMousePosition (component->localPointToGlobal (point));
}

// The pressed item as a note or raw note.
CRawNote* CDragNoteTask::PressedNote() const
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    return item != nullptr && item->IsNoteOrRawNote() ? reinterpret_cast<CRawNote*> (item) : nullptr;
}

// The pressed head part of the note.
THeadPart* CDragNoteTask::PressedPart() const
{
    CRawNote* note = PressedNote();
    return note != nullptr ? note->GetPart (m_part) : nullptr;
}

// Raw notes always, notes in the "Edit MIDI Data" mode.
bool CDragNoteTask::EditsTime() const
{
    const auto* item = static_cast<const CBarItem*> (m_pCurItem);
    return item != nullptr && (item->m_type == RAWNOTE_OBJ || (item->m_type == NOTE_OBJ && gEditMidiData));
}

// Drum tracks carry percussion head shapes.
bool CDragNoteTask::IsPercussion() const
{
    const CTrack* track = m_pTrkBar != nullptr ? m_pTrkBar->GetTrack() : nullptr;
    return PressedNote() != nullptr && track != nullptr && track->IsDrumTrack();
}

// Every head with "DragChord", else the pressed one.
int CDragNoteTask::SoundedParts() const
{
    return gPrefs.m_dragChord ? ALL_HEADS : m_part;
}

// Selects and sounds the pressed head; a time drag edits the end when the
// press lies right of the head's middle or the head is very short.
void CDragNoteTask::OnMouseDown (TDragInfo& drag)
{
    HidePointer (drag.pView, true);
    m_bRepaintViews = true;
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pScore == nullptr || m_pTrkBar == nullptr)
        return;
    m_pHead = item->IsNoteOrRest() || item->m_type == RAWNOTE_OBJ ? reinterpret_cast<CRawHead*> (item) : nullptr;
    m_firstMove = 1;
    m_copied = 0;
    m_part = std::max (0, m_hitState[0] == WHOLE_ITEM ? 0 : m_hitState[0]);
    m_clock = item->m_clock;
    if (CRawNote* note = PressedNote())
    {
        m_part = std::min (m_part, std::max (0, note->m_numParts - 1));
        m_ownLen = m_chainLen = note->GetPart (m_part)->m_clocks;
    }
    else if (m_pHead != nullptr)
        m_ownLen = m_chainLen = static_cast<int> (m_pHead->GetDuration());
    CSelect::Of (*m_pScore).AddItem (item, m_part, m_pTrkBar, false);

    if (CRawNote* note = PressedNote(); note != nullptr && m_hitState[2] != HIT_AREA_TIMING)
    {
        if (item->m_type == NOTE_OBJ)
        {
            static_cast<CNote*> (note)->CollectAttachedItems (m_attached, WHOLE_ITEM_PART);
            SaveTrkBar (m_curTrack, std::max (0, m_bar - 1));
            for (const TAttachedItem& entry : m_attached.entries)
                if (entry.trkBar != nullptr)
                    for (int b = entry.trkBar->GetResolvedBarIndex(); b < m_bar; ++b)
                        SaveTrkBar (m_curTrack, b);
            m_pTrkBar->LinkChain();
            CTrkBarKeys (*m_pTrkBar).GetClefAndKey (item->m_slot, item->GetItemSV().staff, m_clef, m_key, nullptr);
        }
        if (EditsTime())
        {
            const THeadPart& part = *note->GetPart (m_part);
            CBar* bar = m_pScore->GetBar (m_bar);
            const int start = item->m_clock + part.m_offsetTime;
            const int startX = bar != nullptr ? bar->PosToX (bar->ClockToPos (start, true)) : 0;
            const int endX = bar != nullptr ? bar->PosToX (bar->ClockToPos (start + part.m_clocks, true)) : 0;
            m_bEditEnd = part.m_clocks <= MIN_PLAYED || drag.startPt[0] * 2 > startX + endX;
        }
        note = PressedNote();
        CRawNote::Ops::SelectPart (*note, m_part);
    }
    if (CRawNote* note = PressedNote())
        PlayNoteParts (*note, SoundedParts());
    // Ctrl on a percussion head changes its shape instead of copying it.
    m_bShapeDrag = IsPercussion() && (m_bCopy || gCtrlDown);
    if (IsPercussion())
        m_bCopy = false;
    if (gPrefs.m_collisions)
        m_bRepaintAll = true;
    FinishTask();
}

// The move by the drag's axis and mode.
void CDragNoteTask::OnMouseDrag (TDragInfo& drag)
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pTrkBar == nullptr || m_pScore == nullptr)
        return;
    if (m_firstMove != 0)
        m_firstChainBar = m_lastChainBar = m_bar;

    if (m_hitState[2] == HIT_AREA_TIMING && PressedNote() != nullptr)
    {
        DragVelocity (drag);
        FinishTask();
        return;
    }

    if (drag.bVertical)
    {
        const CStaff* staff = DragStaff();
        m_accum += AccumStep (m_pScore->GetZoom());
        const float threshold = staff != nullptr ? static_cast<float> (staff->GetFontSizeValue()) / 2.0f : 12.0f;
        if (m_accum < threshold)
            return;
    }

    const bool firstMove = m_firstMove != 0;
    m_firstMove = 0;
    if (m_bCopy && m_copied == 0)
    {
        m_copied = 1;
        if (! CopyOnce (drag))
            return;
        item = static_cast<CBarItem*> (m_pCurItem);
    }
    else if (firstMove && item->m_type == NOTE_OBJ && (drag.bVertical || gEditMidiData))
        CollectTieChain();

    const bool vertical = drag.bVertical;
    if (m_bShapeDrag)
    {
        THeadPart* part = PressedPart();
        const bool up = drag.curPt[1] < drag.prevPt[1];
        const int shape = part->GetHeadType();
        const int step = up && shape < LAST_DRUM_SHAPE ? 1 : (! up && shape > FIRST_DRUM_SHAPE ? -1 : 0);
        if (step != 0)
        {
            part->m_flags = static_cast<std::uint8_t> ((part->m_flags & 3) | ((shape + step) << THeadPart::HEAD_TYPE_SHIFT));
            part->m_pitch = static_cast<std::uint8_t> (part->m_pitch + step);
            m_bAddToUndo = true;
        }
        AddUpdateTrkBar (*m_pTrkBar);
        FinishTask();
        return;
    }
    if (! item->IsSelected())
    {
        FinishTask();
        return;
    }

    if (! vertical)
    {
        if (EditsTime())
            AdjustHeadTime (drag.pixelDelta[0]);
        else
        {
            // Along the measure's slots, never past its last one; the
            // clock follows at the release.
            const int target = std::min (item->m_slot + drag.slotDelta, MAX_SLOT);
            item->m_slot = static_cast<std::int16_t> (std::max (target, -32768));
            m_bAddToUndo = true;
            AddUpdateTrkBar (*m_pTrkBar);
        }
    }
    else
    {
        m_accum = 0.0f;
        if (CRawNote* note = PressedNote())
            StopNoteParts (*note, SoundedParts());
        StepSelectedNotes (drag.curPt[1] <= drag.prevPt[1]);
        if (CRawNote* note = PressedNote())
        {
            if (CStaff* staff = DragStaff())
                PlacePointer (drag.pView, { drag.startPt[0], staff->PosToY (note->GetPart (m_part)->m_sPos, 0, 0) });
            PlayNoteParts (*note, SoundedParts());
        }
    }
    RelayoutTrkBar();
    FinishTask();
}

// The duplicate: sideways a copy left behind unselected, up or down a new
// head part (the pressed one without its ties) that becomes the pressed one.
bool CDragNoteTask::CopyOnce (const TDragInfo& drag)
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (drag.bHorizontal || PressedNote() == nullptr)
    {
        // The copy lands directly behind the record, which may have moved
        // with the buffer: the copy stays unselected, the record moves on.
        CBarItem* moving = m_pTrkBar->DuplicateItem (item);
        if (moving == nullptr)
            return false;
        auto* copy = reinterpret_cast<CBarItem*> (reinterpret_cast<std::uint8_t*> (moving) + moving->m_length);
        if (copy->IsNoteOrRawNote())
        {
            auto& left = *reinterpret_cast<CRawNote*> (copy);
            for (int n = 0; n < left.m_numParts; ++n)
                left.GetPart (n)->SetSelected (false);
        }
        copy->m_flags &= static_cast<std::uint8_t> (~BAR_ITEM_SELECTED);
        m_pCurItem = moving;
        m_pHead = reinterpret_cast<CRawHead*> (moving);
        m_bAddToUndo = true;
        return true;
    }
    CRawNote& note = *PressedNote();
    THeadPart copy = *note.GetPart (m_part);
    copy.m_links &= static_cast<std::uint8_t> (~(THeadPart::TIE_IN | THeadPart::TIE_OUT));
    for (int n = 0; n < note.m_numParts; ++n)
        note.GetPart (n)->SetSelected (false);
    CBarItem* grown = m_pTrkBar->AddHeadParts (item, &copy, 1);
    if (grown == nullptr)
        return false;
    auto& wider = *reinterpret_cast<CRawNote*> (grown);
    m_part = wider.m_numParts - 1;
    wider.GetPart (m_part)->SetSelected (true);
    grown->m_flags |= BAR_ITEM_SELECTED;
    m_pCurItem = grown;
    m_pHead = reinterpret_cast<CRawHead*> (grown);
    return true;
}

// The notes tied forward and back from the pressed head are selected, the
// first of them becomes the dragged one.
void CDragNoteTask::CollectTieChain()
{
    auto* first = static_cast<CBarItem*> (m_pCurItem);
    CTrkBar* const home = m_pTrkBar;
    CTrkBar* const foundBefore = gFoundTrkBar;
    for (const bool forward : { true, false })
    {
        CBarItem* at = static_cast<CBarItem*> (m_pCurItem);
        CTrkBar* trkBar = home;
        int head = m_part;
        for (int guard = 0; guard < 1000 && at != nullptr; ++guard)
        {
            gFoundTrkBar = trkBar;
            CTrkBarSearch search (*trkBar);
            CBarItem* next = forward ? search.FindNextTiedNote (*at, head) : search.FindPrevTiedNote (*at, head);
            if (next == nullptr || gFoundTrkBar == nullptr)
                break;
            trkBar = gFoundTrkBar;
            SaveTrkBar (*trkBar);
            const int bar = trkBar->GetResolvedBarIndex();
            m_firstChainBar = std::min (m_firstChainBar, bar);
            m_lastChainBar = std::max (m_lastChainBar, bar);
            next->m_flags |= BAR_ITEM_SELECTED;
            CRawNote::Ops::SelectPart (*reinterpret_cast<CRawNote*> (next), head);
            if (! forward && trkBar == home)
            {
                first = next;
                m_clock = next->m_clock;
            }
            at = next;
        }
    }
    gFoundTrkBar = foundBefore;
    if (gEditMidiData)
        RecordChain();
    m_pCurItem = first;
    m_pHead = reinterpret_cast<CRawHead*> (first);
    if (first != nullptr && first->IsNoteOrRawNote())
    {
        const auto& note = *reinterpret_cast<const CRawNote*> (first);
        for (int n = 0; n < note.m_numParts; ++n)
            if (note.GetPart (n)->IsSelected())
            {
                m_part = n;
                break;
            }
    }
}

// Forward along the ties of the pressed head: each later head is marked
// (hidden, with the chain mark) and recorded once; the pressed head then
// plays to the end of the chain.
void CDragNoteTask::RecordChain()
{
    CRawNote* note = PressedNote();
    THeadPart* part = PressedPart();
    if (note == nullptr || part == nullptr || (part->m_links & THeadPart::TIE_OUT) == 0)
        return;
    CTrkBar* const foundBefore = gFoundTrkBar;
    CBarItem* at = reinterpret_cast<CBarItem*> (note);
    CTrkBar* trkBar = m_pTrkBar;
    int head = m_part;
    for (int guard = 0; guard < 1000; ++guard)
    {
        gFoundTrkBar = trkBar;
        CBarItem* next = CTrkBarSearch (*trkBar).FindNextTiedNote (*at, head);
        if (next == nullptr || gFoundTrkBar == nullptr)
            break;
        trkBar = gFoundTrkBar;
        auto* tied = reinterpret_cast<CRawNote*> (next);
        THeadPart* tiedPart = tied->GetPart (head);
        if (tiedPart == nullptr || tiedPart->m_pad == CHAIN_MARK)
            break;
        SaveTrkBar (*trkBar);
        tiedPart->m_flags |= THeadPart::HIDDEN;
        tiedPart->m_pad = CHAIN_MARK;
        m_chain.push_back ({ head, tied, trkBar });
        at = next;
        if ((tiedPart->m_links & THeadPart::TIE_OUT) == 0)
            break;
    }
    gFoundTrkBar = m_pTrkBar;
    if (! m_chain.empty())
    {
        m_chainLen = CTrkBarSearch (*m_pTrkBar).GetTiedEndClock (*reinterpret_cast<CBarItem*> (note), m_part, true);
        PressedPart()->m_clocks = static_cast<std::uint16_t> (std::clamp (m_chainLen, 0, 0xFFFF));
    }
    gFoundTrkBar = foundBefore;
}

// d = the dragged length − the chain's: added to the last head, or taken
// from the end of the chain, a head left shorter than half the grid
// deleted; with no head left the pressed one keeps the dragged length.
bool CDragNoteTask::SettleChain()
{
    THeadPart* part = PressedPart();
    if (part == nullptr || m_chain.empty())
        return false;
    const int dragged = part->m_clocks;
    part->m_clocks = static_cast<std::uint16_t> (m_ownLen);
    for (const TChainLink& link : m_chain)
        if (THeadPart* linked = link.note->GetPart (link.part))
        {
            linked->m_pad = 0;
            linked->m_flags &= static_cast<std::uint8_t> (~THeadPart::HIDDEN);
        }
    int d = dragged - m_chainLen;
    if (d > 0)
    {
        THeadPart& last = *m_chain.back().note->GetPart (m_chain.back().part);
        last.m_clocks = static_cast<std::uint16_t> (std::min (last.m_clocks + d, 0xFFFF));
        return true;
    }
    const int grid = gNoteDurations[std::clamp (gPrefs.m_quantizeIndex, 0, NUM_NOTE_VALUES - 1)];
    while (d < 0 && ! m_chain.empty())
    {
        const TChainLink link = m_chain.back();
        THeadPart& last = *link.note->GetPart (link.part);
        d += last.m_clocks;
        if (d >= grid / 2)
        {
            last.m_clocks = static_cast<std::uint16_t> (d);
            break;
        }
        link.trkBar->LinkChain();
        link.note->DeleteHeadPart (link.part);
        m_chain.pop_back();
        // The tie over the barline may be gone: the measures' reach is counted again.
        m_bRelayoutPages = true;
        m_pTrkBar->LinkChain();
        AddUpdateTrkBar (*link.trkBar);
    }
    if (m_chain.empty())
    {
        part = PressedPart();
        part->m_clocks = static_cast<std::uint16_t> (std::max (dragged, MIN_PLAYED));
        part->m_links &= static_cast<std::uint8_t> (~THeadPart::TIE_OUT);
    }
    return false;
}

// Saved until the lengthened note fits, then notated again by a task that
// lives only here.
void CDragNoteTask::RenotateChain()
{
    CRawNote* note = PressedNote();
    if (note == nullptr || m_pScore == nullptr)
        return;
    int end = note->m_clock + note->GetPart (m_part)->m_offsetTime + note->GetPart (m_part)->m_clocks;
    for (int b = m_bar; b < m_pScore->GetNumBars(); ++b)
    {
        CTrkBar* trkBar = m_pScore->GetTrkBar (m_curTrack, b);
        if (trkBar == nullptr)
            break;
        SaveTrkBar (*trkBar);
        if (end <= trkBar->GetBarLength())
            break;
        end -= trkBar->GetBarLength();
    }
    CNotateTask notate;
    notate.CommandTask (m_pScore, "Drag Note Time", -1, 0);
    notate.DoIt();
    m_pTrkBar->LinkChain();
}

// The whole clocks of the carried product; the remainder stays carried.
int CDragNoteTask::PixelsToClocks (int pixels, int barClocks, int barWidth, std::int64_t& rest)
{
    if (barWidth <= 0)
        return 0;
    rest += static_cast<std::int64_t> (pixels) * barClocks;
    const std::int64_t clocks = rest / barWidth;
    rest -= clocks * barWidth;
    return static_cast<int> (clocks);
}

// Shift: the start offset moves; the start: the length shrinks as the
// offset grows; the end: the length grows. Never below 15 clocks.
bool CDragNoteTask::ApplyHeadTime (THeadPart& part, int amount, bool editEnd, bool shift)
{
    const int length = part.m_clocks;
    if (shift)
        part.m_offsetTime = static_cast<std::int16_t> (std::clamp (part.m_offsetTime + amount, -32768, 32767));
    else if (! editEnd)
    {
        if (length - amount < MIN_PLAYED)
            return false;
        part.m_clocks = static_cast<std::uint16_t> (length - amount);
        part.m_offsetTime = static_cast<std::int16_t> (std::clamp (part.m_offsetTime + amount, -32768, 32767));
    }
    else if (length + amount > MIN_PLAYED)
        part.m_clocks = static_cast<std::uint16_t> (std::min (length + amount, 0xFFFF));
    else
        return false;
    return true;
}

// pixels × clocks / width: the whole product first, so that a measure
// drawn wider than it has clocks still moves the note.
int CDragNoteTask::PixelsToClocks (int pixels, int barClocks, int barWidth)
{
    if (barWidth <= 0)
        return 0;
    return static_cast<int> (static_cast<std::int64_t> (pixels) * barClocks / barWidth);
}

// The start moves (shortening the head, or shifting it with Shift) or the
// end moves (lengthening, or shifting with Shift); never below 15 clocks.
void CDragNoteTask::AdjustHeadTime (int pixels)
{
    THeadPart* part = PressedPart();
    CBar* bar = m_pScore->GetBar (m_bar);
    if (part == nullptr || bar == nullptr)
        return;
    const int amount = PixelsToClocks (pixels, m_pTrkBar->GetBarLength(), bar->GetWidth(), m_timeRest);
    if (amount == 0)
        return;
    if (! ApplyHeadTime (*part, amount, m_bEditEnd, gShiftDown))
        return;
    m_bAddToUndo = true;
    AddUpdateTrkBar (*m_pTrkBar);
}

// velocity += previous y − current y for every selected head, within 1-127.
void CDragNoteTask::DragVelocity (const TDragInfo& drag)
{
    CRawNote* note = PressedNote();
    if (note == nullptr)
        return;
    const int change = drag.prevPt[1] - drag.curPt[1];
    for (int n = 0; n < note->m_numParts; ++n)
        if (THeadPart* part = note->GetPart (n); part->IsSelected())
            part->m_onVelocity = ClampVelocity (part->m_onVelocity + change);
    m_bAddToUndo = true;
    AddUpdateTrkBar (*m_pTrkBar);
}

// Every selected note and raw note of the chain's measures takes one step;
// the first of them becomes the dragged item.
void CDragNoteTask::StepSelectedNotes (bool up)
{
    const bool chromatic = gPrefs.m_dragChromatic != gShiftDown;
    CBarItem* firstSelected = nullptr;
    for (int b = m_firstChainBar; b <= m_lastChainBar && b < m_pScore->GetNumBars(); ++b)
    {
        CTrkBar* trkBar = m_pScore->GetTrkBar (m_curTrack, b);
        if (trkBar == nullptr)
            continue;
        SaveTrkBar (*trkBar);
        trkBar->LinkChain();
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextAnyNoteOrRaw (cursor))
        {
            if (! cursor->IsSelected())
                continue;
            auto& note = *reinterpret_cast<CRawNote*> (cursor);
            int clef = m_clef, key = m_key;
            CTrkBarKeys (*trkBar).GetClefAndKey (cursor->m_slot, cursor->GetItemSV().staff, clef, key, nullptr);
            for (int n = 0; n < note.m_numParts; ++n)
                if (note.GetPart (n)->IsSelected())
                    note.StepHead (n, clef, key, up, chromatic);
            if (firstSelected == nullptr && trkBar == m_pTrkBar)
                firstSelected = cursor;
            m_bAddToUndo = true;
        }
        AddUpdateTrkBar (*trkBar);
    }
    m_pTrkBar->LinkChain();
    if (firstSelected != nullptr && m_pCurItem != firstSelected && ! m_inserted)
    {
        m_pCurItem = firstSelected;
        m_pHead = reinterpret_cast<CRawHead*> (firstSelected);
    }
}

// Each selected note's stem by its voice's setting, its heads laid out and
// its ties aligned.
void CDragNoteTask::RelayoutSelectedNotes (CTrkBar& trkBar, int track)
{
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextAnyNote (cursor))
        if (cursor->IsSelected())
        {
            auto& note = static_cast<CNote&> (*cursor);
            note.SetStemDir (3, false);
            note.ArrangeHeads();
            note.AlignTies (track, false);
        }
}

// Accidentals, stems, heads and ties of the selected notes, then the
// marked items of every track-bar the attached items lie in.
void CDragNoteTask::RelayoutTrkBar()
{
    m_pTrkBar->LinkChain();
    CTrkBarKeys (*m_pTrkBar).RedoAccidentals();
    m_bRepaintAll = true;
    RelayoutSelectedNotes (*m_pTrkBar, m_curTrack);
    std::vector<CTrkBar*> done;
    for (const TAttachedItem& entry : m_attached.entries)
        if (entry.trkBar != nullptr && std::find (done.begin(), done.end(), entry.trkBar) == done.end())
        {
            done.push_back (entry.trkBar);
            entry.trkBar->UpdateMarkedItems (m_drag.bVertical ? 1 : 0);
            CTrkBarKeys (*entry.trkBar).RedoAccidentals();
        }
    m_pTrkBar->LinkChain();
    AddUpdateTrkBar (*m_pTrkBar);
}

// Silence; the velocity of a click; the drop; a voice re-timed after a
// horizontal move to another clock.
void CDragNoteTask::OnMouseUp (TDragInfo& drag)
{
    HidePointer (drag.pView, false);
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pScore == nullptr || m_pTrkBar == nullptr)
    {
        CDragTask::OnMouseUp (drag);
        return;
    }
    CSelect& selection = CSelect::Of (*m_pScore);

    if (m_hitState[2] == HIT_AREA_TIMING && PressedNote() != nullptr)
    {
        CRawNote& note = *PressedNote();
        if (! drag.bMoved)
        {
            const juce::Rectangle<int> box = note.GetHeadPoint (m_part);
            if (box.getHeight() > 0)
                note.GetPart (m_part)->m_onVelocity
                    = ClampVelocity ((box.getY() + box.getHeight() - drag.curPt[1]) * 128 / box.getHeight());
        }
        m_bAddToUndo = true;
        StopNoteParts (note, SoundedParts());
        AddUpdateTrkBar (*m_pTrkBar);
        FinishTask();
        return;
    }

    const bool renotate = gEditMidiData && SettleChain();
    m_chain.clear();
    if (CRawNote* note = PressedNote())
        StopNoteParts (*note, SoundedParts());
    if (gPrefs.m_leaveHilighted)
    {
        if (! item->IsNoteOrRawNote())
            selection.AddItem (item, WHOLE_ITEM_PART, m_pTrkBar, false);
    }
    else
        selection.DeselectItems();

    // The base drop: the note's own drop operation for a horizontal move.
    const bool moved = drag.bMoved;
    // A raw note's drop moves it to the measure its performed start now lies in.
    if ((drag.bHorizontal && ! EditsTime()) || (moved && item->m_type == RAWNOTE_OBJ))
        CDragTask::OnMouseUp (drag);
    else
        drag.pItem = m_pCurItem;
    item = static_cast<CBarItem*> (drag.pItem);
    if (item == nullptr)
        return;
    m_pCurItem = item;
    const TItemSV sv = item->GetItemSV();
    // The released item alone is selected, with its pressed head.
    selection.DeselectItems();
    selection.AddItem (item, m_part, m_pTrkBar, false);

    if (moved && drag.bHorizontal && item->IsNoteOrRest())
    {
        item->m_flags |= BAR_ITEM_DELETED;
        const int clock = CTrkBarServices (*m_pTrkBar).GetVoiceClockAtSlot (sv, item->m_slot);
        item->m_flags &= static_cast<std::uint8_t> (~BAR_ITEM_DELETED);
        if (clock != m_clock)
        {
            drag.pItem = nullptr;
            m_pTrkBar->LinkChain();
            m_pTrkBar->RecalcClocks (nullptr, nullptr);
            CTrkBarRests (*m_pTrkBar).FillRests (sv, 0, false, false);
            InitAutoBeam (m_pScore, *m_pTrkBar, true, 0, false);
            AutoBeam (m_curTrack, sv, 0, BAR_END_CLOCK);
            if (gPrefs.m_space)
                if (CBar* bar = m_pScore->GetBar (m_bar))
                    bar->Recalc();
            AddUpdateTrkBar (*m_pTrkBar);
        }
    }
    if (renotate)
        RenotateChain();
    if (m_inserted != 0 && PressedPart() != nullptr)
        if (CStaff* staff = DragStaff())
            PlacePointer (drag.pView, { drag.startPt[0], staff->PosToY (PressedPart()->m_sPos, 0, 0) });
    if (moved)
        m_bAddToUndo = true;
    FinishTask();
}
