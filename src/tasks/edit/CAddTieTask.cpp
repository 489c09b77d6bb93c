#include "tasks/edit/CAddTieTask.h"

#include "items/CTie.h"
#include "items/CTrkBarRepair.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "notation/CNote.h"
#include "notation/CTrkBarKeys.h"
#include "music/PitchTables.h"

namespace
{
    // The first visible head of a note at a staff position and pitch, or -1.
    int MatchingHead (const CRawNote& note, int sPos, int pitch)
    {
        for (int h = 0; h < note.m_numParts; ++h)
        {
            const THeadPart* part = note.GetPart (h);
            if (part != nullptr && ! part->IsHidden() && part->m_sPos == sPos && part->m_pitch == pitch)
                return h;
        }
        return -1;
    }

    // The note's end clock, truncated.
    int EndClockOf (const CRawNote& note)
    {
        return static_cast<int> (note.GetEndClock());
    }
}

// One thousand empty records.
CAddTieTask::CAddTieTask() : m_tieArray (MAX_TIE_NOTES)
{
    Reset();
}

// The first record is the next one; nothing counted.
void CAddTieTask::Reset()
{
    m_numNotesFound = 0;
    m_numTieNotes = 0;
    m_pTie = m_tieArray.data();
    m_tieArray[0] = TTieInfo {};
}

// Collect, then tie; the selection stays.
void CAddTieTask::CruiseTrack()
{
    Reset();
    SetAutoDeselect (false);
    CCruise::CruiseTrack();
    Convert();
}

// Each selected, visible head of a note is a record; it is complete when
// the next note holds the partner head. The room is checked before every
// record: heads past the last record are dropped.
void CAddTieTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || item->m_type != NOTE_OBJ || m_numTieNotes >= MAX_TIE_NOTES)
        return;
    ++m_numNotesFound;
    auto* note = static_cast<CNote*> (item);
    const TItemSV sv = note->GetItemSV();
    const int stemDir = m_pTrack != nullptr ? m_pTrack->GetStemDir (sv.voice < 1 ? 0 : sv.voice) : 0;
    const int count = note->m_numParts;
    for (int i = 0; i < count; ++i)
    {
        if (m_numTieNotes >= MAX_TIE_NOTES)
            break;
        const THeadPart* head = note->GetPart (i);
        if (head == nullptr || ! head->IsSelected() || head->IsHidden())
            continue;
        TTieInfo& r = *m_pTie;
        r = TTieInfo {};
        r.track = m_curTrack;
        r.voice = static_cast<std::int8_t> (sv.voice);
        r.noteStaff = sv.staff;
        r.headStaff = head->GetStaff();
        r.clock = note->m_clock;
        r.slot = note->m_slot;
        r.sPos = head->m_sPos;
        r.pitch = head->m_pitch;
        r.part = i;
        r.noteIndex = note->GetValueIndex();
        r.smallTie = r.noteIndex > EIGHTH_NOTE_INDEX;
        r.endClock = EndClockOf (*note);
        r.pNote = note;
        r.pTrkBar = m_pTrkBar;
        r.bIsRhythmic = note->HasFlag (CRawHead::RHYTHMIC);
        r.aboveNote = note->GetTieDir (head->m_sPos, stemDir);
        const int offset = head->GetHOffset();
        if (offset < 0)
        {
            const THeadPart* next = i + 1 < count ? note->GetPart (i + 1) : nullptr;
            const THeadPart* prev = i > 0 ? note->GetPart (i - 1) : nullptr;
            r.bIsOffsetLeft = ! ((next != nullptr && next->m_sPos >= head->m_sPos - 1)
                                 || (prev != nullptr && prev->m_sPos <= head->m_sPos + 1));
        }
        r.endHOffset = (r.bIsOffsetLeft || offset == 1) ? offset * 100 : 0;

        CTrkBar* where = m_pTrkBar;
        CNote* partner = FindNextNote (r, note, where);
        m_pTrkBar->LinkChain();
        if (partner == nullptr || ! partner->IsSelected())
            continue;
        r.endSlot = partner->m_slot;
        r.pEndTrkBar = where;
        const int endPart = MatchingHead (*partner, r.sPos, r.pitch);
        r.endPart = std::max (endPart, 0);
        r.endClock = EndClockOf (*partner);
        if (endPart >= 0 && partner->GetPart (endPart)->GetHOffset() == 1)
            r.endHOffset = 100;
        ++m_numTieNotes;
        ++m_pTie;
        if (m_numTieNotes < MAX_TIE_NOTES)
            *m_pTie = TTieInfo {};
    }
}

// The next head of the staff and voice; across the barline at clock 0.
CNote* CAddTieTask::FindNextNote (TTieInfo& info, CNote* note, CTrkBar*& trkBar)
{
    const TItemSV filter { info.noteStaff, info.voice };
    const bool grace = IsGraceHead (*note);
    // The first head of the same grace status decides.
    auto decide = [&] (CBarItem* head, bool atBarStart) -> CNote* {
        if (head->m_type != NOTE_OBJ || (atBarStart && head->m_clock != 0))
            return nullptr;
        auto* found = static_cast<CNote*> (head);
        return MatchingHead (*found, info.sPos, info.pitch) >= 0 ? found : nullptr;
    };
    CBarItem* cursor = note;
    while (trkBar->GetNextHead (cursor, filter))
        if (IsGraceHead (*cursor) == grace)
            return decide (cursor, false);
    if (trkBar->IsLastBar())
        return nullptr;
    CTrkBar* next = trkBar->GetSibling (trkBar->GetResolvedBarIndex() + 1);
    if (next == nullptr)
        return nullptr;
    cursor = nullptr;
    while (next->GetNextHead (cursor, filter))
        if (IsGraceHead (*cursor) == grace)
        {
            CNote* found = decide (cursor, true);
            if (found == nullptr)
                return nullptr;
            SaveTrkBar (*next);
            trkBar = next;
            return found;
        }
    return nullptr;
}

// The nearest earlier note with the head; at clock 0 the previous measure's last note.
CNote* CAddTieTask::FindPrevNote (TTieInfo& info, CNote* note, CTrkBar*& trkBar)
{
    const TItemSV filter { info.noteStaff, info.voice };
    if (note->m_clock > 0)
    {
        CNote* found = nullptr;
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextNote (cursor, filter) && cursor != note)
            if (MatchingHead (*static_cast<CRawNote*> (cursor), info.sPos, info.pitch) >= 0)
                found = static_cast<CNote*> (cursor);
        return found;
    }
    const int bar = trkBar->GetResolvedBarIndex();
    if (bar <= 0)
        return nullptr;
    CTrkBar* prev = trkBar->GetSibling (bar - 1);
    if (prev == nullptr)
        return nullptr;
    CBarItem* last = nullptr;
    CBarItem* cursor = nullptr;
    while (prev->GetNextNote (cursor, filter))
        if (! IsGraceHead (*cursor))
            last = cursor;
    if (last == nullptr || MatchingHead (*static_cast<CRawNote*> (last), info.sPos, info.pitch) < 0)
        return nullptr;
    SaveTrkBar (*prev);
    trkBar = prev;
    return static_cast<CNote*> (last);
}

// The note of the staff and voice at the slot that holds the head.
CNote* CAddTieTask::FindTieNote (const TTieInfo& info, bool end)
{
    CTrkBar* trkBar = end ? info.pEndTrkBar : info.pTrkBar;
    if (trkBar == nullptr)
        return nullptr;
    const int slot = end ? info.endSlot : info.slot;
    // A grace note may share the slot of the note it leads to: the main
    // note is taken first.
    CNote* grace = nullptr;
    CBarItem* cursor = nullptr;
    while (trkBar->GetNextNote (cursor, TItemSV { info.noteStaff, info.voice }))
        if (cursor->m_slot == slot && MatchingHead (*static_cast<CRawNote*> (cursor), info.sPos, info.pitch) >= 0)
        {
            if (! IsGraceHead (*cursor))
                return static_cast<CNote*> (cursor);
            if (grace == nullptr)
                grace = static_cast<CNote*> (cursor);
        }
    return grace;
}

// Tie in: the bit, the accidental hidden. Tie out: an old tie from the head
// deleted, the bit.
void CAddTieTask::SetTieBit (CNote* note, int head, CTrkBar* trkBar, bool tieIn)
{
    if (note == nullptr || trkBar == nullptr)
        return;
    trkBar->LinkChain();
    THeadPart* part = note->GetPart (head);
    if (part == nullptr)
        return;
    if (tieIn)
    {
        part->SetLinkBits (THeadPart::TIE_IN, true);
        part->SetAccBits (THeadPart::SHOW_ACC, false);
        return;
    }
    if (CBarItem* old = CTrkBarSearch (*trkBar).FindTieFrom (*note, head, false))
        old->Delete();
    part = note->GetPart (head);
    if (part != nullptr)
        part->SetLinkBits (THeadPart::TIE_OUT, true);
}

// The start note places its ties for the current track.
void CAddTieTask::AlignTies (const TTieInfo& info)
{
    if (info.pTrkBar == nullptr)
        return;
    info.pTrkBar->LinkChain();
    CBarItem* cursor = nullptr;
    while (info.pTrkBar->GetNextNote (cursor, TItemSV { info.noteStaff, info.voice }))
    {
        if (cursor->m_slot != info.slot)
            continue;
        auto* note = static_cast<CNote*> (cursor);
        const THeadPart* part = note->GetPart (info.part);
        if (part != nullptr && part->GetStaff() == info.headStaff && part->m_sPos == info.sPos
            && part->m_pitch == info.pitch)
        {
            note->AlignTies (m_curTrack, true);
            return;
        }
    }
}

// The tie of a record in its start track-bar, filled, placed, repainted and
// deselected; the accidentals of both track-bars redone.
void CAddTieTask::MakeTie (TTieInfo& r, bool rhythmicMark)
{
    r.pTrkBar->LinkChain();
    auto* tie = static_cast<CTie*> (r.pTrkBar->CreateItem (TIE_OBJ, r.clock));
    if (tie == nullptr)
        return;
    const bool crosses = r.pEndTrkBar != r.pTrkBar;
    // A tie over the barline widens what the measures reach across: they
    // are recomputed after the walk, as undo and redo recompute them.
    if (crosses)
        m_bRecalcBars = 1;
    const bool above = rhythmicMark && r.bIsRhythmic ? true : r.aboveNote;
    tie->FillIn (r.noteStaff, r.headStaff, r.clock, r.slot, r.endSlot, r.sPos, r.voice, crosses, above, r.smallTie);
    tie->SetPitch (r.pitch);
    tie->m_style = static_cast<std::uint8_t> (m_cmd == CMD_DOTTED_TIE ? CTieType::STYLE_DOTTED : CTieType::STYLE_SOLID);
    tie->SetIsRhythmic (rhythmicMark && r.bIsRhythmic);
    const int tieClock = tie->m_clock;
    const int tieSlot = tie->m_slot;
    AlignTies (r);
    // Found again: placing the ties leaves the buffer where it is, but the
    // record is looked up rather than trusted.
    CBarItem* cursor = nullptr;
    while (r.pTrkBar->GetNextItemOfType (cursor, TIE_OBJ, TItemSV { -1, -1 }))
        if (cursor->m_clock == tieClock && cursor->m_slot == tieSlot
            && static_cast<CTie*> (cursor)->GetPitch() == r.pitch)
        {
            AddItemRect (*cursor, r.pTrkBar);
            cursor->m_flags = static_cast<std::uint8_t> (cursor->m_flags & ~BAR_ITEM_SELECTED);
            break;
        }
    r.pTrkBar->LinkChain();
    CTrkBarKeys (*r.pTrkBar).RedoAccidentals();
    CTrkBarRepair (*r.pTrkBar).RepairSlashNotes();
    if (r.pEndTrkBar != nullptr && r.pEndTrkBar != r.pTrkBar)
    {
        r.pEndTrkBar->LinkChain();
        CTrkBarKeys (*r.pEndTrkBar).RedoAccidentals();
        CTrkBarRepair (*r.pEndTrkBar).RepairSlashNotes();
    }
}

// One tie per complete record whose notes are still there and selected.
void CAddTieTask::Convert()
{
    if (m_numNotesFound == 1 && m_numTieNotes == 0)
    {
        ConvertSingle();
        return;
    }
    for (int i = 0; i < m_numTieNotes; ++i)
    {
        TTieInfo& r = m_tieArray[static_cast<std::size_t> (i)];
        CNote* start = FindTieNote (r, false);
        CNote* end = FindTieNote (r, true);
        if (start == nullptr || end == nullptr || start->CountSelectedParts() == 0 || end->CountSelectedParts() == 0)
            continue;
        SetTieBit (start, r.part, r.pTrkBar, false);
        SetTieBit (end, r.endPart, r.pEndTrkBar, true);
        MakeTie (r, true);
    }
}

// The single note: forward (not at clock 0, or "Tie Forward") to the next
// note or a stub into the next measure; backward from the previous note or
// a stub from the left edge.
void CAddTieTask::ConvertSingle()
{
    TTieInfo r = m_tieArray[0];
    if (r.pNote == nullptr || r.pTrkBar == nullptr)
        return;
    CNote* note = FindTieNote (r, false);
    if (note == nullptr)
        return;
    const bool forward = r.clock != 0 || m_cmd == CMD_TIE_FORWARD;
    if (forward)
    {
        // A note in the score's last measure has no measure after it: its
        // stub ends at the end of its own measure.
        CTrkBar* next = r.pTrkBar->IsLastBar() ? nullptr : r.pTrkBar->GetSibling (r.pTrkBar->GetResolvedBarIndex() + 1);
        r.pEndTrkBar = next != nullptr ? next : r.pTrkBar;
        r.endSlot = next != nullptr ? 0 : BAR_END_SLOT;
        SetTieBit (note, r.part, r.pTrkBar, false);
        CTrkBar* where = r.pTrkBar;
        if (CNote* partner = FindNextNote (r, note, where))
        {
            r.endSlot = partner->m_slot;
            r.pEndTrkBar = where;
            where->LinkChain();
            const int h = MatchingHead (*partner, r.sPos, r.pitch);
            if (THeadPart* part = partner->GetPart (h))
            {
                part->SetLinkBits (THeadPart::TIE_IN, true);
                part->SetAccBits (THeadPart::SHOW_ACC, false);
            }
        }
    }
    else
    {
        const int noteSlot = r.slot;
        CTrkBar* noteTrkBar = r.pTrkBar;
        r.slot = STUB_START_SLOT;
        r.endSlot = 0;
        r.pEndTrkBar = r.pTrkBar;
        const int notePart = r.part;
        CTrkBar* where = r.pTrkBar;
        if (CNote* from = FindPrevNote (r, note, where))
        {
            r.slot = from->m_slot;
            r.clock = from->m_clock;
            r.pTrkBar = where;
            r.pEndTrkBar = noteTrkBar;
            r.endSlot = noteSlot;
            r.part = std::max (0, MatchingHead (*from, r.sPos, r.pitch));
            SetTieBit (from, r.part, where, false);
        }
        // The tie-in bit goes on last: the old tie deleted from the note
        // before may have been this very tie, and deleting it clears the
        // bit at its end.
        SetTieBit (note, notePart, noteTrkBar, true);
    }
    MakeTie (r, false);
}
