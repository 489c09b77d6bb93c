#include "tasks/edit/CNoteToRawTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "notation/CNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/NoteLinks.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "tasks/core/CSelect.h"

#include <algorithm>
#include <cstring>

namespace
{
    // The end of a note's sound from its own clock: the average end of its heads.
    int AverageHeadEnd (const CRawNote& note)
    {
        if (note.m_numParts == 0)
            return 0;
        long sum = 0;
        for (int n = 0; n < note.m_numParts; ++n)
            if (const THeadPart* head = note.GetPart (n))
                sum += head->m_offsetTime + head->m_clocks;
        return static_cast<int> (sum / note.m_numParts);
    }

    // The staff and voice of a bar item.
    TItemSV StaffVoiceOf (const CBarItem& item)
    {
        return { (item.m_staffByte >> BAR_ITEM_STAFF_SHIFT) & 7, item.m_flags >> BAR_ITEM_VOICE_SHIFT };
    }

    // The head part of a note with a tie coming in at a staff position and
    // staff; -1 without one.
    int FindTiedInHead (const CRawNote& note, int sPos, int staff)
    {
        for (int n = 0; n < note.m_numParts; ++n)
            if (const THeadPart* head = note.GetPart (n);
                head != nullptr && (head->m_links & THeadPart::TIE_IN) != 0 && head->m_sPos == sPos && head->GetStaff() == staff)
                return n;
        return -1;
    }

    // The items at a note that a raw note cannot keep.
    bool IsDroppedAttachment (TItemType type)
    {
        return type == BEAM_OBJ || type == SLUR_OBJ || type == TIE_OBJ || type == TUPLET_OBJ || type == GLISSANDO_OBJ
               || type == BEND_OBJ;
    }
}

// One measure more on the left, and to one past where the latest selected
// note of the range ends (its tie chain saves further as it is followed).
bool CNoteToRawTask::SaveRange (int firstTrack, int firstBar, int lastTrack, int lastBar)
{
    int endBar = lastBar + 1;
    if (m_pScore != nullptr)
        for (int t = firstTrack; t <= lastTrack; ++t)
            for (int b = firstBar; b <= lastBar; ++b)
            {
                CTrkBar* trkBar = m_pScore->GetTrkBar (t, b);
                CBarItem* cursor = nullptr;
                while (trkBar != nullptr && trkBar->GetNextNoteOrRaw (cursor, { -1, -1 }))
                {
                    if (! cursor->IsSelected())
                        continue;
                    int end = cursor->m_clock + AverageHeadEnd (*reinterpret_cast<const CRawNote*> (cursor));
                    int bar = b;
                    for (CTrkBar* at = trkBar; at != nullptr && end > at->GetBarLength() && bar + 1 < m_pScore->GetNumBars();)
                    {
                        end -= at->GetBarLength();
                        at = at->GetSibling (++bar);
                    }
                    endBar = std::max (endBar, bar + 1);
                }
            }
    if (m_pScore != nullptr)
        endBar = std::min (endBar, m_pScore->GetNumBars() - 1);
    return CCruise::SaveRange (firstTrack, std::max (firstBar - 1, 0), lastTrack, std::max (endBar, lastBar));
}

// The walk converts; afterwards no notes or rests are counted selected.
void CNoteToRawTask::DoIt()
{
    std::fill (std::begin (m_voiceFlags), std::end (m_voiceFlags), std::int16_t { 0 });
    std::fill (std::begin (m_staffFlags), std::end (m_staffFlags), std::int16_t { 0 });
    m_bPending = false;
    m_lowBar = m_highBar = -1;
    m_bAutoDeselect = false;
    // Ties over the barline go, so the measures' reach is counted again.
    m_bRecalcBars = 1;
    if (m_pScore == nullptr)
        return;
    CSelect& selection = CSelect::Of (*m_pScore);
    selection.m_numRawNotes = 0;
    CruiseSelection();

    // Later notes of a tie chain that lie beyond the walked measures keep
    // their other heads and wait marked: convert them now.
    for (int t = m_range[FIRST_TRACK]; t <= m_range[LAST_TRACK]; ++t)
        for (int b = 0; b < m_pScore->GetNumBars(); ++b)
            if (CTrkBar* trkBar = m_pScore->GetTrkBar (t, b))
                if (ConvertMarkedNotes (*trkBar))
                {
                    trkBar->SortItems();
                    AddUpdateTrkBar (*trkBar);
                }
    selection.m_numNotes = 0;
}

// A note is marked for its pass, a rest deleted; tablature stays.
void CNoteToRawTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pTrack == nullptr || m_pTrack->IsTablature())
        return;
    if (item->m_type == NOTE_OBJ && ! reinterpret_cast<const CRawNote*> (item)->HasNoteFlag (CRawNote::TABLATURE))
    {
        item->m_flags |= BAR_ITEM_MARKED;
        m_bPending = true;
    }
    else if (item->m_type == REST_OBJ)
    {
        item->Delete();
        m_bRepaintViews = true;
    }
    const TItemSV sv = StaffVoiceOf (*item);
    m_voiceFlags[sv.voice] = 1;
    m_staffFlags[sv.staff] = 1;
}

// The marked notes of the pass become raw notes, sorted in by clock.
void CNoteToRawTask::EndPass()
{
    if (! m_bPending || m_pTrkBar == nullptr)
        return;
    ConvertMarkedNotes (*m_pTrkBar);
    m_pTrkBar->SortItems();
    AddUpdateTrkBar (*m_pTrkBar);
    m_bRepaintViews = true;
    m_bPending = false;
}

// Converts marked notes until none is left; the buffer may move with every
// insertion, so each search starts again from the first record.
bool CNoteToRawTask::ConvertMarkedNotes (CTrkBar& trkBar)
{
    bool any = false;
    for (;;)
    {
        CBarItem* found = nullptr;
        CBarItem* cursor = nullptr;
        while (trkBar.GetNextNote (cursor, { -1, -1 }))
            if ((cursor->m_flags & BAR_ITEM_MARKED) != 0)
            {
                found = cursor;
                break;
            }
        if (found == nullptr)
            return any;
        Touch (trkBar);
        ConvertNote (trkBar, static_cast<CNote&> (*found));
        any = true;
    }
}

// Chains joined, attachments deleted, the raw notes built from the note's
// header and heads and inserted, the note deleted.
void CNoteToRawTask::ConvertNote (CTrkBar& trkBar, CNote& note)
{
    note.m_flags &= static_cast<std::uint8_t> (~BAR_ITEM_MARKED);
    std::vector<int> lengths (static_cast<std::size_t> (note.m_numParts), 0);
    for (int n = 0; n < note.m_numParts; ++n)
    {
        THeadPart& head = *note.GetPart (n);
        head.m_flags &= static_cast<std::uint8_t> (~THeadPart::HIDDEN);
        head.m_scalePct = 0;
        lengths[static_cast<std::size_t> (n)] = head.m_clocks;
        if ((head.m_links & THeadPart::TIE_OUT) != 0)
        {
            lengths[static_cast<std::size_t> (n)] = JoinTieChain (trkBar, note, n);
            note.GetPart (n)->m_links &= static_cast<std::uint8_t> (~THeadPart::TIE_OUT);
        }
    }
    DeleteAttachedItems (trkBar, note);

    const CTrack* track = trkBar.GetTrack();
    const bool drums = track != nullptr && track->IsDrumTrack();
    const TItemSV sv = StaffVoiceOf (note);
    std::vector<std::vector<std::uint8_t>> raws;
    for (int n = 0; n < note.m_numParts; ++n)
    {
        std::vector<std::uint8_t> bytes (RAW_LENGTH, 0);
        std::memcpy (bytes.data(), &note, CRawNote::FIXED_SIZE);
        auto& raw = *reinterpret_cast<CRawNote*> (bytes.data());
        raw.m_type = RAWNOTE_OBJ;
        raw.m_length = RAW_LENGTH;
        raw.m_numParts = 1;
        raw.m_scalePct = 0;
        raw.m_tupletTop = raw.m_tupletBot = 0;
        raw.m_rhythmFlags &= static_cast<std::uint8_t> (~(CRawHead::GRACE | CRawHead::HAS_BEAM));
        raw.SetNumDots (0);
        raw.m_valueFlags &= static_cast<std::uint8_t> (~(7 << CRawHead::MARKS_SHIFT));
        THeadPart& head = raw.m_firstPart;
        std::memcpy (&head, note.GetPart (n), sizeof (THeadPart));
        const int clock = note.m_clock + head.m_offsetTime;
        head.m_offsetTime = 0;
        head.m_clocks = static_cast<std::uint16_t> (std::clamp (lengths[static_cast<std::size_t> (n)], 0, 0xFFFF));
        if (! drums)
        {
            int clef = 0, key = 0;
            CTrkBarKeys (trkBar).GetClefAndKey (note.m_slot, head.GetStaff() == 0 ? sv.staff : head.GetStaff(), clef,
                                                key, nullptr);
            const int fromTonic = ((head.m_pitch - gKeyTable[key].tonicPitch) % 12 + 12) % 12;
            head.SetAccidental (gKeyTable[key].chromaticAcc[fromTonic]);
            head.m_sPos = static_cast<std::int8_t> (PitchToScalePos (head.m_pitch, clef, key));
        }
        raw.m_clock = 0;
        std::int32_t rawClock = clock;
        bytes.resize (RAW_LENGTH + sizeof rawClock);
        std::memcpy (bytes.data() + RAW_LENGTH, &rawClock, sizeof rawClock);
        raws.push_back (std::move (bytes));
    }
    note.MarkDeleted();
    for (auto& bytes : raws)
        InsertRawNote (trkBar, bytes);
}

// Walks the notes of the staff and voice behind the note for the head
// carrying the tie in; past the track-bar only the first note of the next
// measure counts.
int CNoteToRawTask::JoinTieChain (CTrkBar& startBar, CNote& note, int part)
{
    const THeadPart& first = *note.GetPart (part);
    const int start = note.m_clock + first.m_offsetTime;
    const TItemSV sv = StaffVoiceOf (note);
    int length = first.m_clocks;
    int sPos = first.m_sPos;
    const int staff = first.GetStaff();
    CTrkBar* trkBar = &startBar;
    CBarItem* from = &note;
    int walked = 0;     // clocks of the measures left behind
    for (;;)
    {
        CBarItem* match = nullptr;
        int matchPart = -1;
        CBarItem* cursor = from;
        while (trkBar->GetNextNote (cursor, sv))
            if ((matchPart = FindTiedInHead (*reinterpret_cast<const CRawNote*> (cursor), sPos, staff)) >= 0)
            {
                match = cursor;
                break;
            }
        while (match == nullptr)
        {
            CTrkBar* next = trkBar->GetSibling (trkBar->GetResolvedBarIndex() + 1);
            if (next == nullptr)
                return length;
            walked += trkBar->GetBarLength();
            trkBar = next;
            cursor = nullptr;
            if (! trkBar->GetNextNote (cursor, sv))
                continue;
            matchPart = FindTiedInHead (*reinterpret_cast<const CRawNote*> (cursor), sPos, staff);
            if (matchPart < 0)
                return length;
            match = cursor;
        }

        Touch (*trkBar);
        auto& matched = static_cast<CNote&> (*match);
        CTrkBar* const foundBefore = gFoundTrkBar;
        gFoundTrkBar = nullptr;
        if (CBarItem* tie = CTrkBarSearch (*trkBar).FindTieTo (matched, matchPart))
        {
            if (gFoundTrkBar != nullptr)
                Touch (*gFoundTrkBar);
            tie->Delete();
        }
        gFoundTrkBar = foundBefore;
        THeadPart& head = *matched.GetPart (matchPart);
        head.m_links &= static_cast<std::uint8_t> (~THeadPart::TIE_IN);
        length = walked + matched.m_clock + head.m_offsetTime + head.m_clocks - start;
        const bool goesOn = (head.m_links & THeadPart::TIE_OUT) != 0;
        sPos = head.m_sPos;
        if (matched.m_numParts <= 1)
            matched.Delete();
        else
        {
            head.m_links &= static_cast<std::uint8_t> (~THeadPart::TIE_OUT);
            matched.DeleteHeadPart (matchPart);
            matched.m_flags |= BAR_ITEM_MARKED | BAR_ITEM_SELECTED;
        }
        if (! goesOn)
            return length;
        from = &matched;
    }
}

// The beam, slurs, ties, tuplets, glissandi and bends at the note go; each
// track-bar is saved before anything in it is deleted.
void CNoteToRawTask::DeleteAttachedItems (CTrkBar& trkBar, CNote& note)
{
    TAttachedItems list;
    trkBar.LinkChain();
    note.CollectAttachedItems (list, WHOLE_ITEM_PART);
    for (const TAttachedItem& entry : list.entries)
    {
        if (entry.item == nullptr || ! IsDroppedAttachment (entry.item->m_type))
            continue;
        if (entry.trkBar != nullptr && entry.trkBar != &trkBar)
            Touch (*entry.trkBar);
        entry.item->Delete();
    }
    trkBar.LinkChain();
}

// Back measure by measure while the clock is negative, forward while it
// lies past the measure's length; then in by clock.
void CNoteToRawTask::InsertRawNote (CTrkBar& trkBar, std::vector<std::uint8_t>& record)
{
    std::int32_t clock = 0;
    std::memcpy (&clock, record.data() + RAW_LENGTH, sizeof clock);
    CTrkBar* target = &trkBar;
    int bar = trkBar.GetResolvedBarIndex();
    while (clock < 0 && bar > 0)
    {
        CTrkBar* previous = target->GetSibling (bar - 1);
        if (previous == nullptr)
            break;
        target = previous;
        --bar;
        Touch (*target);
        clock += target->GetBarLength();
    }
    while (clock >= target->GetBarLength() && m_pScore != nullptr && bar + 1 < m_pScore->GetNumBars())
    {
        CTrkBar* next = target->GetSibling (bar + 1);
        if (next == nullptr)
            break;
        clock -= target->GetBarLength();
        target = next;
        ++bar;
        Touch (*target);
    }
    auto& raw = *reinterpret_cast<CRawNote*> (record.data());
    raw.m_clock = static_cast<std::int16_t> (std::clamp (clock, -32768, 32767));
    if (target->InsertItem (raw, true) == nullptr)
        ThrowMemoryError();
    if (target != &trkBar)
    {
        target->SortItems();
        AddUpdateTrkBar (*target);
    }
    m_lowBar = m_lowBar < 0 ? bar : std::min (m_lowBar, bar);
}

// Saved once, and the highest measure touched remembered.
void CNoteToRawTask::Touch (CTrkBar& trkBar)
{
    SaveTrkBar (trkBar);
    m_highBar = std::max (m_highBar, trkBar.GetResolvedBarIndex());
}
