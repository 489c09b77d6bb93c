/*
 * Fits pasted items to the place where they landed: clefs, transposition, tie and spanner ends,
 * notes that cross the bar line, beams, rests, chords and tablature strings. The target range and
 * the switches come from the paste task in m_task, and the main steps each handle one staff of a
 * track. Pasted items are recognised by their marked bit, which AdjustClefs reads and RepairStaff
 * clears, so AdjustClefs has to run first. In a merge RepairStaff leaves the items deleted but
 * marked; MergeIntoChords picks up the parked notes from that state and ends with RetieRange.
 */
#include "tasks/edit/CPasteRepair.h"

#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "items/CChord.h"
#include "items/CData.h"
#include "items/CGuitarFrame.h"
#include "items/CText.h"
#include "items/CTieType.h"
#include "items/CTrkBarRepair.h"
#include "items/CTrkBarStems.h"
#include "model/items/AlertLinks.h"
#include "model/items/CTrkBarSearch.h"
#include "notation/CClef.h"
#include "notation/AutoBeam.h"
#include "notation/CBeam.h"
#include "notation/CTrkBarEditing.h"
#include "notation/CTrkBarLayout.h"
#include "notation/CTrkBarRests.h"
#include "notation/CTrkBarServices.h"
#include "notation/CTrkBarVoices.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "music/PitchTables.h"
#include "tasks/core/CCruise.h"
#include "tasks/edit/CAddTieTask.h"
#include "tasks/edit/CPasteTask.h"
#include "prefs/TPrefs.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <cstring>

// Bar by bar from the first target bar to the score's end: the clef in
// effect at the bar's start, then the staff's items in buffer order.
void CPasteRepair::AdjustClefs (int track, int staff)
{
    // The shift lives outside the bar loop because the content that follows a marker clef can run
    // over several bars. It holds until the next clef on the staff that is neither a marker nor
    // deleted sets it back to 0.
    int shift = 0;
    for (int bar = m_task.m_dstBar; bar < m_task.m_pScore->GetNumBars(); ++bar)
    {
        CTrkBar* trkBar = m_task.m_pScore->GetTrkBar (track, bar);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        trkBar->LinkChain();
        int running = 0;
        int key = 0;
        CTrkBarKeys (*trkBar).GetClefAndKey (-1, staff, running, key, nullptr);
        CItemArray& items = *trkBar->GetItems();
        for (CBarItem* item = items.GetFirstRecord(); item != nullptr && item->m_type != EOB_OBJ; item = items.GetRecordAfter (item))
        {
            if (item->GetStaff() != staff)
                continue;
            if (item->m_type == CLEF_OBJ)
            {
                if (m_task.IsMarkerClef (*item))
                {
                    // Content written for the marker's clef keeps its pitches
                    // under the running one.
                    item->m_flags = static_cast<std::uint8_t> (item->m_flags & ~(BAR_ITEM_MARKED | BAR_ITEM_SELECTED));
                    // If the running clef has offset 10 and the marker's clef 4, a shift of 0
                    // becomes 6, and the pasted heads that follow move by six positions. The
                    // running clef itself does not change, since a marker is no real clef change.
                    shift += ClefInfo (running).posOffset - ClefInfo (ValidClefIndex (item->GetValue())).posOffset;
                }
                else if (! item->IsMarkedDeleted())
                {
                    const int clef = ValidClefIndex (item->GetValue());
                    // A clef that repeats the running one has no effect and is removed. This also
                    // reaches clefs after the pasted bars, because a pasted clef can make a later
                    // one superfluous.
                    if (clef == running)
                        item->MarkDeleted();
                    running = clef;
                    shift = 0;
                }
                continue;
            }
            // The marked and selected bits together pick out the pasted content. Notes that stood
            // on the staff before must be neither shifted nor transposed.
            if (! item->IsMarked() || ! item->IsSelected() || item->IsMarkedDeleted())
                continue;
            if (item->IsNoteOrRawNote())
            {
                auto& note = static_cast<CRawNote&> (*item);
                if (shift != 0)
                    for (int n = 0; n < note.m_numParts; ++n)
                        note.ShiftHeadPos (n, shift);
                // The heads are moved to the running clef first, because Transpose is given that
                // clef and its key to work with.
                if (m_task.m_transposeDiff != 0)
                    note.Transpose (m_task.m_transposeDiff, 2, true, running, key);
            }
            else if (m_task.m_transposeDiff != 0 && item->m_type == CHORD_OBJ)
                static_cast<CChord&> (*item).Transpose (m_task.m_transposeDiff, 2);
            else if (m_task.m_transposeDiff != 0 && item->m_type == GUITARFRAME_OBJ)
                static_cast<CGuitarFrame&> (*item).Transpose (m_task.m_transposeDiff, 2);
        }
    }
}

// The head parts of the tie's staff position and pitch: the first one on a
// later note of the tie's staff and voice, here or at the next bar's first
// slot, takes the tie's end.
void CPasteRepair::AttachTieEnd (CTrkBar& trkBar, CBarItem& tie)
{
    const auto& span = static_cast<const CTieType&> (tie);
    const int position = span.m_startSPos;
    const int pitch = span.GetPitch();
    const TItemSV sv { tie.GetStaff(), tie.GetVoice() };
    // Position and pitch must both agree: F and F sharp share a position but not a pitch, F sharp
    // and G flat a pitch but not a position. Without a match the answer is null, and the caller
    // tries the next note.
    const auto holds = [&] (CBarItem& note) -> THeadPart* {
        auto& raw = static_cast<CRawNote&> (note);
        for (int n = 0; n < raw.m_numParts; ++n)
            if (THeadPart* head = raw.GetPart (n); head != nullptr && head->m_sPos == position && head->m_pitch == pitch)
                return head;
        return nullptr;
    };
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextNote (cursor, sv))
        if (cursor->m_slot > tie.m_slot)
            if (THeadPart* head = holds (*cursor))
            {
                head->SetLinkBits (THeadPart::TIE_IN, true);
                // The first argument counts bars from the tie's own bar: 0 is the same bar, and
                // the search in the following bar below passes 1.
                tie.SetEnd (0, cursor->m_slot);
                return;
            }
    if (trkBar.IsLastBar())
        return;
    CTrkBar* next = trkBar.GetSibling (trkBar.GetResolvedBarIndex() + 1);
    if (next == nullptr || next->GetItems() == nullptr)
        return;
    // Several notes can share the first slot of the next bar, and all of those are tried. With
    // notes at slots 3, 3 and 5, both at slot 3 are asked and the one at 5 ends the search. If
    // none fits, the tie keeps the end it had.
    int firstSlot = -1;
    cursor = nullptr;
    while (next->GetNextNote (cursor, sv))
    {
        if (firstSlot >= 0 && cursor->m_slot != firstSlot)
            break;
        firstSlot = cursor->m_slot;
        if (THeadPart* head = holds (*cursor))
        {
            head->SetLinkBits (THeadPart::TIE_IN, true);
            tie.SetEnd (1, cursor->m_slot);
            return;
        }
    }
}

// Spanners that cross bars always take the head found; one inside its bar
// only a head after its own slot.
void CPasteRepair::SnapSpannerEnd (CTrkBar& trkBar, CBarItem& item)
{
    auto& span = static_cast<CTieType&> (item);
    // The end bar is stored as a distance from the spanner's own bar, so a value above 0 leads to
    // a later bar of the same track. If that bar cannot be had, the end stays as it is.
    CTrkBar* endBar = span.m_endBar > 0 ? trkBar.GetSibling (trkBar.GetResolvedBarIndex() + span.m_endBar) : &trkBar;
    if (endBar == nullptr || endBar->GetItems() == nullptr)
        return;
    const TItemSV sv { item.GetStaff(), item.GetVoice() };
    CBarItem* head = CTrkBarSearch (*endBar).FindNearestHead (sv, span.m_endSlot, item.m_type != TUPLET_OBJ);
    // Slots are counted within a bar, so comparing the two is meaningful only inside one bar. A
    // slur from slot 12 may end at slot 2 of the next bar, but inside its own bar it needs a head
    // at slot 13 or later.
    if (head != nullptr && (span.m_endBar > 0 || head->m_slot > item.m_slot))
        span.m_endSlot = head->m_slot;
}

// A tie-in bit needs a tie ending at the head, a tie-out bit one starting.
void CPasteRepair::KeepRealTieBits (CTrkBar& trkBar, CBarItem& note)
{
    CTrkBarSearch search (trkBar);
    auto& raw = static_cast<CRawNote&> (note);
    for (int n = 0; n < raw.m_numParts; ++n)
    {
        THeadPart* head = raw.GetPart (n);
        if (head == nullptr)
            continue;
        // A note can be copied without the tie its bits speak of. The search is made for each
        // part, so one head of a chord can lose its bit while its neighbour keeps it.
        if ((head->m_links & THeadPart::TIE_IN) != 0 && search.FindTieTo (note, n) == nullptr)
            head->SetLinkBits (THeadPart::TIE_IN, false);
        if ((head->m_links & THeadPart::TIE_OUT) != 0 && search.FindTieFrom (note, n, false) == nullptr)
            head->SetLinkBits (THeadPart::TIE_OUT, false);
    }
}

// Bar by bar over the target bars: the pasted items fitted to their new
// place, then the voices they touched made whole.
void CPasteRepair::RepairStaff (int track, int staff)
{
    constexpr int MAX_BEAMS = 255;
    CTrack* owner = m_task.m_pScore->GetTrack (track);
    const int lastBar = m_task.m_pScore->GetNumBars() - 1;
    for (int bar = m_task.m_dstBar; bar <= m_task.m_lastDstBar && bar <= lastBar; ++bar)
    {
        CTrkBar* trkBar = m_task.m_pScore->GetTrkBar (track, bar);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        trkBar->SortItems();
        trkBar->LinkChain();
        gCurTrkBar = trkBar;
        bool restem = m_task.m_bRestemNotes;
        TVoiceRanges ranges;
        // When the staff holds more than one voice, the stems are set by voice for the whole
        // staff. The restem switch is then turned off, as the step for single notes below would
        // overwrite those directions.
        if (m_task.m_dstVoice != 0 && ! m_task.m_bMerge && CTrkBarVoices (*trkBar).GetVoiceRanges (staff, ranges, false) > 1)
        {
            CTrkBarVoices (*trkBar).SetStemDirections (staff, false);
            restem = false;
        }

        // The pasted items, one by one; a note split into the next bar
        // starts the walk again.
        for (int guard = 0; guard < 64; ++guard)
        {
            bool again = false;
            CItemArray& items = *trkBar->GetItems();
            for (CBarItem* item = items.GetFirstRecord(); item != nullptr && item->m_type != EOB_OBJ;
                 item = items.GetRecordAfter (item))
            {
                if (item->IsMarkedDeleted() || item->GetStaff() != staff)
                    continue;
                // This applies to unmarked spanners too, as none may point past the end of the
                // score. With 10 as the last bar, a spanner in bar 8 that reaches 5 bars ahead is
                // cut to 2.
                if (CTieType* span = CTrkBarSearch::AsSpanner (*item); span != nullptr && bar + span->m_endBar > lastBar)
                    span->m_endBar = static_cast<std::int16_t> (lastBar - bar);
                if (! item->IsMarked())
                    continue;
                // The mark is cleared before the item is handled. When a split starts the walk
                // again, finished items are passed over and the walk gets on to those still
                // waiting.
                item->SetMarked (false);
                if (item->m_type == TIE_OBJ)
                {
                    if (m_task.m_bCue)
                        item->SetCue (true);
                    AttachTieEnd (*trkBar, *item);
                }
                else if (CTrkBarSearch::AsSpanner (*item) != nullptr)
                    SnapSpannerEnd (*trkBar, *item);
                else if (item->IsNoteOrRest() && bar < lastBar && (item->m_type != REST_OBJ || item->m_clock != 0)
                         && static_cast<const CRawHead&> (*item).GetEndClock() > trkBar->GetBarLength())
                {
                    // The item ends after the bar line: one at clock 1200 that lasts 480 ends at
                    // 1680, too late for a bar of 1440. The last bar is exempt because no bar
                    // follows to take the remainder, and so is a rest at clock 0. The walk is left
                    // at once, since the split may change the buffer it is reading.
                    CTrkBarRepair (*trkBar).FitItemToBar (item);
                    again = true;
                    break;
                }
                if (item->m_type == NOTE_OBJ)
                {
                    auto& note = static_cast<CRawNote&> (*item);
                    if (restem)
                        note.SetStemDir (0, true);
                    // On a drum track the line of a head comes from the target track's own pitch
                    // map, so the position brought along from the source may not fit here.
                    if (owner != nullptr && owner->IsDrumTrack())
                        for (int n = 0; n < note.m_numParts; ++n)
                        {
                            THeadPart& head = *note.GetPart (n);
                            const int position = owner->MapPitchToStaff (head.m_pitch, note.GetVoice(), m_task.m_runClef, m_task.m_dstKey);
                            if (position != head.m_sPos)
                                note.SetPartStaffPos (n, position);
                        }
                }
                if (m_task.m_bMerge)
                {
                    // Deleted and marked together is the state MergeIntoChords looks for. Being
                    // deleted, the item is also skipped when this walk starts again and in the
                    // walk below, so setting the mark again does not get it handled twice.
                    item->MarkDeleted();
                    item->SetMarked (true);
                }
            }
            if (! again)
                break;
        }

        // Beams out of order, the voices used, the tie bits.
        bool rebeam[8] = {};
        bool used[8] = {};
        std::vector<std::pair<int, int>> beams;   // voice, end slot
        CItemArray& items = *trkBar->GetItems();
        for (CBarItem* item = items.GetFirstRecord(); item != nullptr && item->m_type != EOB_OBJ; item = items.GetRecordAfter (item))
        {
            if (item->IsMarkedDeleted() || item->GetStaff() != staff)
                continue;
            const int voice = item->GetVoice();
            if (item->m_type == BEAM_OBJ && static_cast<int> (beams.size()) < MAX_BEAMS)
            {
                // Beams of one voice should follow each other without overlap. After a beam that
                // ends at slot 9, another that starts at slot 9 flags the voice for new beams,
                // while one at slot 10 does not.
                for (const auto& [v, endSlot] : beams)
                    if (v == voice && item->m_slot <= endSlot)
                        rebeam[voice] = true;
                beams.emplace_back (voice, CBeam::Ops::GetEndSlot (static_cast<const CBeam&> (*item)));
            }
            else if (item->m_type == NOTE_OBJ)
            {
                used[voice] = true;
                auto& note = static_cast<CRawHead&> (*item);
                if (note.HasFlag (CRawHead::HAS_BEAM))
                {
                    rebeam[voice] = true;
                    // The beam flag is dropped under the same switch that lets AutoBeam run
                    // further down. Dropped without that, notes would lose the flag with nothing
                    // to set up their beams again.
                    if (m_task.m_bShifted)
                        note.SetRhythmFlag (CRawHead::HAS_BEAM, false);
                }
                KeepRealTieBits (*trkBar, *item);
            }
        }

        // In a merge the parked notes have no final voice yet, so filling gaps now would be too
        // early; MergeIntoChords does it once the notes are placed.
        if (! m_task.m_bMerge)
        {
            CTrkBarKeys (*trkBar).RedoAccidentals();
            for (int voice = 0; voice < 8; ++voice)
            {
                int gap = 0;
                // A voice without a live note on this staff is left alone, so empty voices do not
                // fill up with rests.
                if (used[voice] && CTrkBarEditing (*trkBar).FindFirstGap (TItemSV { staff, voice }, gap))
                    CTrkBarRests (*trkBar).FillRests (TItemSV { staff, voice }, CTrkBarRests::NO_CLOCK, false, false);
            }
            if (m_task.m_bCue)
                for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                {
                    if (item->GetStaff() != staff || item->GetVoice() < m_task.m_dstVoice || item->GetVoice() > m_task.m_lastDstVoice)
                        continue;
                    // The clock limits count in the first and last target bar only. For a paste
                    // from bar 3, clock 480, to bar 5, clock 960, bar 4 qualifies as a whole, bar
                    // 3 from 480 on and bar 5 up to and including 960.
                    const bool after = bar > m_task.m_dstBar || item->m_clock >= m_task.m_dstClock;
                    const bool before = bar < m_task.m_lastDstBar || item->m_clock <= m_task.m_endClock;
                    if (after && before && (item->IsNoteOrRest() || item->m_type == TIE_OBJ))
                        item->SetCue (true);
                }
        }

        bool anyRebeam = false;
        if (m_task.m_bShifted)
            for (int voice = 0; voice < 8; ++voice)
                if (rebeam[voice])
                {
                    anyRebeam = true;
                    InitAutoBeam (m_task.m_pScore, *trkBar, true, 0, false);
                    // The span from 0 to 0x7fff takes in the whole bar, so old and pasted notes of
                    // the voice are grouped together.
                    AutoBeam (track, TItemSV { staff, voice }, 0, 0x7fff);
                }
        trkBar->RecalcClocks (nullptr, nullptr);
        trkBar->UpdateMarkedItems (anyRebeam ? 1 : 0);
        // This runs for a merge as well, which skipped the earlier call, and it follows the rest
        // filling and beaming above.
        CTrkBarKeys (*trkBar).RedoAccidentals();
        if ((owner != nullptr && owner->GetDisplayTransposition() != 0) || m_task.m_bRestemNotes)
            CTrkBarServices (*trkBar).RedoCollisions();
    }
}

// Bar by bar: each pasted note parked in voice 8 goes into the first voice
// that takes it together with the parked notes its ties lead to, so a tie
// chain stays in one voice; the stems and beams of the voices it joined
// follow, and the ties come back only between heads that were tied when
// copied.
void CPasteRepair::MergeIntoChords (int track, int staff)
{
    constexpr int PARKED_VOICE = CPasteTask::MAX_TARGET_VOICE;
    struct TTiedHead
    {
        // The key names a head by place and pitch, because pointers into the buffers do not last
        // while notes are being placed. The voice is left out: a parked note gets a new one, and a
        // stored voice would no longer match.
        int bar, clock, staff, pitch;
        bool operator== (const TTiedHead&) const = default;
    };
    std::vector<TTiedHead> tied;
    const int lastBar = std::min (m_task.m_lastDstBar, m_task.m_pScore->GetNumBars() - 1);
    if (lastBar < m_task.m_dstBar)
        return;
    // Per target bar: whether it asks for stems by voice, the voices to beam anew.
    std::vector<bool> byVoice (static_cast<std::size_t> (lastBar - m_task.m_dstBar + 1), false);
    // Entries are indexed from the first target bar: with 4 as the first, bar 6 uses entry 2. The
    // flags of all bars exist from the start because a tie chain can place notes in bars the main
    // loop has not reached yet.
    std::vector<std::array<bool, 8>> rebeam (byVoice.size(), std::array<bool, 8> {});

    // The mark tells a waiting note from any other deleted one.
    const auto isParked = [staff] (const CBarItem& item) {
        return item.m_type == NOTE_OBJ && item.IsMarkedDeleted() && item.IsMarked() && item.GetVoice() == PARKED_VOICE
               && item.GetStaff() == staff;
    };
    const auto parkedNotes = [&] (int bar) {
        std::vector<CBarItem*> notes;
        CTrkBar* trkBar = m_task.m_pScore->GetTrkBar (track, bar);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            return notes;
        // The raw records are walked here instead of the live ones, because parked notes carry the
        // deleted bit.
        for (CBarItem* item = trkBar->GetItems()->GetFirstRecord(); item != nullptr && item->m_type != EOB_OBJ;
             item = trkBar->GetItems()->GetRecordAfter (item))
            if (isParked (*item))
                notes.push_back (item);
        return notes;
    };
    // The parked note whose head of the pitch is tied in: the first after
    // the clock in the bar, else one at the first clock of the next bar
    // (where the pasted ties were attached).
    const auto tiedPartner = [&] (int bar, int clock, int pitch, int& partnerBar) -> CBarItem* {
        const auto tiedIn = [pitch] (CBarItem& note) {
            auto& raw = static_cast<CRawNote&> (note);
            for (int n = 0; n < raw.m_numParts; ++n)
                if (raw.GetPart (n)->m_pitch == pitch && (raw.GetPart (n)->m_links & THeadPart::TIE_IN) != 0)
                    return true;
            return false;
        };
        for (CBarItem* note : parkedNotes (bar))
            if (note->m_clock > clock && tiedIn (*note))
            {
                partnerBar = bar;
                return note;
            }
        if (bar >= lastBar)
            return nullptr;
        std::vector<CBarItem*> next = parkedNotes (bar + 1);
        // This mirrors the rule of AttachTieEnd. With parked notes at clocks 0, 0 and 480 in the
        // next bar, the two at 0 are asked and the one at 480 is not. The caller's partnerBar is
        // written only when a partner is found.
        int first = 0x7fff;
        for (CBarItem* note : next)
            first = std::min<int> (first, note->m_clock);
        for (CBarItem* note : next)
            if (note->m_clock == first && tiedIn (*note))
            {
                partnerBar = bar + 1;
                return note;
            }
        return nullptr;
    };
    // A parked note copied out, its marks cleared and its pasted links gone
    // (the ties are made again below).
    struct TParked
    {
        int bar;
        // The note is kept as a copy of its bytes, since placing notes can move the buffer in
        // which the original lies.
        std::vector<std::uint8_t> bytes;
        CNote& Note() { return *reinterpret_cast<CNote*> (bytes.data()); }
    };
    const auto takeOut = [&] (int bar, CBarItem& parked) {
        // Without its mark the original no longer appears in parkedNotes, and that is what brings
        // the endless loop below to its end. The original stays deleted; the copy loses both bits.
        parked.SetMarked (false);
        TParked taken { bar, std::vector<std::uint8_t> (parked.GetBytes(), parked.GetBytes() + parked.m_length) };
        CNote& source = taken.Note();
        source.m_flags = static_cast<std::uint8_t> (source.m_flags & ~(BAR_ITEM_DELETED | BAR_ITEM_MARKED));
        for (int n = 0; n < source.m_numParts; ++n)
        {
            THeadPart& head = *source.GetPart (n);
            // Both ends stay selected: the tie walk ties selected heads only.
            if ((head.m_links & (THeadPart::TIE_OUT | THeadPart::TIE_IN)) != 0)
                tied.push_back ({ bar, source.m_clock, head.GetStaff(), head.m_pitch });
            head.SetLinkBits (THeadPart::TIE_IN | THeadPart::TIE_OUT | THeadPart::GLISS_IN | THeadPart::GLISS_OUT, false);
            head.m_slide = static_cast<std::uint8_t> (head.m_slide & ~(THeadPart::SLIDE_IN | THeadPart::SLIDE_OUT));
        }
        return taken;
    };

    for (int bar = m_task.m_dstBar; bar <= lastBar; ++bar)
    {
        CTrkBar* trkBar = m_task.m_pScore->GetTrkBar (track, bar);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        for (;;)
        {
            // The next parked note; the buffers may have moved since the last.
            trkBar->LinkChain();
            gCurTrkBar = trkBar;
            std::vector<CBarItem*> waiting = parkedNotes (bar);
            if (waiting.empty())
                break;
            // The note and the parked notes its ties lead to, in time order.
            std::vector<TParked> chain;
            CBarItem* link = waiting.front();
            int linkBar = bar;
            while (link != nullptr)
            {
                chain.push_back (takeOut (linkBar, *link));
                // The original is asked for its ties because takeOut cleared the link bits in the
                // copy only. The first tied head with a partner decides where the chain goes on.
                // Each link lies at a later clock or in the next bar, so the chain must end.
                const CRawNote& raw = static_cast<const CRawNote&> (*link);
                CBarItem* next = nullptr;
                int nextBar = linkBar;
                for (int n = 0; n < raw.m_numParts && next == nullptr; ++n)
                    if ((raw.GetPart (n)->m_links & THeadPart::TIE_OUT) != 0)
                        next = tiedPartner (linkBar, raw.m_clock, raw.GetPart (n)->m_pitch, nextBar);
                link = next;
                linkBar = nextBar;
            }
            // The first voice that takes every note of the chain.
            int chosen = -1;
            // Voices are tried from 0 upwards, stopping short of the parking voice. If voice 0
            // takes the first two notes of a chain but refuses the third, all three go to voice 1,
            // provided it takes them all.
            for (int voice = 0; voice < PARKED_VOICE && chosen < 0; ++voice)
            {
                bool free = true;
                for (TParked& each : chain)
                {
                    CTrkBar* home = m_task.m_pScore->GetTrkBar (track, each.bar);
                    CNote& source = each.Note();
                    free = free && CTrkBarEditing (*home).IsSpanFree (TItemSV { staff, voice }, source.m_clock,
                                                                      static_cast<int> (source.GetDuration()));
                }
                if (free)
                    chosen = voice;
            }
            // The notes of this chain have already lost their marks, so the next round turns to
            // another waiting note and does not repeat this one.
            if (chosen < 0)
                continue;
            for (TParked& each : chain)
            {
                // A chain can cross the bar line, so each note is placed in its own bar, which is
                // linked and made the current one first.
                CTrkBar* home = m_task.m_pScore->GetTrkBar (track, each.bar);
                home->LinkChain();
                gCurTrkBar = home;
                CNote& source = each.Note();
                CNote* merged = CTrkBarEditing (*home).PlaceNoteCopy (source, static_cast<int> (source.GetDuration()), chosen);
                if (merged == nullptr)
                    continue;
                merged->SetSelected (source.IsSelected());
                // The merged note can hold more heads than the source, so the heads are matched by
                // pitch. If C and E join a chord that already has a G, this loop selects C and E
                // and does not touch the G.
                for (int n = 0; n < merged->m_numParts; ++n)
                    if (THeadPart* head = merged->GetPart (n))
                        for (int c = 0; c < source.m_numParts; ++c)
                            if (source.GetPart (c)->m_pitch == head->m_pitch)
                                head->SetSelected (true);
                const auto index = static_cast<std::size_t> (each.bar - m_task.m_dstBar);
                rebeam[index][static_cast<std::size_t> (chosen)] = true;
                // A note in any voice but the first means that voices share the staff, so this bar
                // will need its stems set by voice.
                byVoice[index] = byVoice[index] || chosen != 0;
            }
        }
        // Placing a chain may have left another bar as the current one, so this bar is linked and
        // made current again before its rests, stems and beams are worked on.
        trkBar->LinkChain();
        gCurTrkBar = trkBar;
        const auto index = static_cast<std::size_t> (bar - m_task.m_dstBar);
        // A note merged into an empty stretch of a voice keeps its clock:
        // rests fill the gap before it.
        for (int voice = 0; voice < PARKED_VOICE; ++voice)
        {
            int gap = 0;
            if (rebeam[index][static_cast<std::size_t> (voice)] && CTrkBarEditing (*trkBar).FindFirstGap (TItemSV { staff, voice }, gap))
                CTrkBarRests (*trkBar).FillRests (TItemSV { staff, voice }, CTrkBarRests::NO_CLOCK, false, false);
        }
        // The stem directions are settled before the beaming, so that AutoBeam meets notes whose
        // stems already follow their voice.
        if (byVoice[index])
            CTrkBarVoices (*trkBar).SetStemDirections (staff, false);
        for (int voice = 0; voice < PARKED_VOICE; ++voice)
            if (rebeam[index][static_cast<std::size_t> (voice)])
            {
                InitAutoBeam (m_task.m_pScore, *trkBar, true, 0, false);
                AutoBeam (track, TItemSV { staff, voice }, 0, 0x7fff);
            }
        trkBar->UpdateMarkedItems (0);
        trkBar->RecalcClocks (nullptr, nullptr);
    }

    // Only the heads tied when copied stay selected for the tie walk; the
    // others get their selection back afterwards (found again by place, as
    // the walk moves the buffers).
    if (tied.empty())
        return;
    const auto forEachHead = [&] (const std::function<void (int bar, CBarItem& note, THeadPart& head)>& visit) {
        for (int bar = m_task.m_dstBar; bar <= lastBar; ++bar)
            if (CTrkBar* trkBar = m_task.m_pScore->GetTrkBar (track, bar); trkBar != nullptr && trkBar->GetItems() != nullptr)
                for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                    if (item->m_type == NOTE_OBJ && item->GetStaff() == staff)
                        for (int n = 0; n < static_cast<CRawNote&> (*item).m_numParts; ++n)
                            visit (bar, *item, *static_cast<CRawNote&> (*item).GetPart (n));
    };
    // Here the voice belongs to the key: two voices can hold the same pitch at the same clock, and
    // without it the wrong head might be selected again.
    std::vector<std::pair<TTiedHead, int>> held;   // the head and its voice
    forEachHead ([&] (int bar, CBarItem& note, THeadPart& head) {
        const TTiedHead key { bar, note.m_clock, head.GetStaff(), head.m_pitch };
        // A selected head that is missing from the tied list was pasted without a tie. Left
        // selected, it could be tied to a neighbour of the same pitch, which the copied music did
        // not have.
        if (head.IsSelected() && std::find (tied.begin(), tied.end(), key) == tied.end())
        {
            head.SetSelected (false);
            held.emplace_back (key, note.GetVoice());
        }
    });
    RetieRange();
    forEachHead ([&] (int bar, CBarItem& note, THeadPart& head) {
        const std::pair<TTiedHead, int> key { { bar, note.m_clock, head.GetStaff(), head.m_pitch }, note.GetVoice() };
        if (std::find (held.begin(), held.end(), key) != held.end())
            head.SetSelected (true);
    });
}

// The tie walk of the tie command over the target tracks and bars; the
// paste's snapshot covers what it changes, so it is never filed.
void CPasteRepair::RetieRange()
{
    auto task = std::make_unique<CAddTieTask>();
    task->CommandTask (m_task.m_pScore, "Tie Note", 0, 0);
    // The range is written after CommandTask, so whatever the start of the command put there is
    // replaced by the target range of the paste.
    std::fill (task->m_range, task->m_range + CCruise::RANGE_SIZE, 0);
    task->m_range[CCruise::FIRST_TRACK] = m_task.m_dstTrack;
    task->m_range[CCruise::FIRST_STAFF] = 0;
    task->m_range[CCruise::FIRST_BAR] = m_task.m_dstBar;
    task->m_range[CCruise::LAST_TRACK] = m_task.m_lastDstTrack;
    // Staves 0 to 7, clocks up to 0x7fff and slots up to MAX_SLOT are meant as open limits; the
    // tracks and bars do the real narrowing.
    task->m_range[CCruise::LAST_STAFF] = 7;
    task->m_range[CCruise::LAST_BAR] = m_task.m_lastDstBar;
    task->m_range[CCruise::LAST_CLOCK] = 0x7fff;
    task->m_range[CCruise::LAST_SLOT] = MAX_SLOT;
    // The list is emptied before the walk and Convert is called after it, so the conversion works
    // with nothing older than this walk.
    task->m_tieArray.clear();
    task->CruiseTracks();
    task->Convert();
}

// The strings from the line map, the lowest fret the passage allows, then
// each pasted head on the free string of the lowest fret that keeps near
// the line of the note before.
void CPasteRepair::AssignTabStrings (int track, int staff)
{
    constexpr int FRET_LIMIT = 26;
    constexpr int FIRST_FRET_HEAD = 32;
    CTrack* owner = m_task.m_pScore->GetTrack (track);
    if (owner == nullptr)
        return;
    bool tuned = false;
    // One string with a tuning other than 0 is enough to keep the track's own tuning; the default
    // is set only when all of them are 0.
    for (int k = 0; k < CTrack::MAX_STRINGS; ++k)
        tuned = tuned || owner->GetTuning (k) != 0;
    if (! tuned)
        owner->SetDefaultTuning();
    std::int8_t lines[CTrack::MAX_STRINGS] = {};
    const std::uint8_t strings = owner->m_numStrings;
    const int count = owner->GetLinePositions (lines);
    // The string count is put back after the call, so asking for the line positions leaves the
    // track's own setting as it was.
    owner->m_numStrings = strings;
    if (count == 0)
        return;
    const int capo = owner->m_capo;
    const int lastBar = std::min (m_task.m_lastDstBar, m_task.m_pScore->GetNumBars() - 1);

    // Under an ottava line the strings play the pitch the line gives: that
    // pitch counts for the passage's range and for the fret, once.
    int lowest = 127;
    int highest = 0;
    for (int bar = m_task.m_dstBar; bar <= lastBar; ++bar)
        if (CTrkBar* trkBar = m_task.m_pScore->GetTrkBar (track, bar); trkBar != nullptr && trkBar->GetItems() != nullptr)
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                if (item->m_type == NOTE_OBJ)
                {
                    const int shift = CTrkBarServices (*trkBar).GetOttavaShift (*item);
                    for (int n = 0; n < static_cast<CRawNote&> (*item).m_numParts; ++n)
                    {
                        const int pitch = static_cast<CRawNote&> (*item).GetPart (n)->m_pitch + shift;
                        lowest = std::min (lowest, pitch);
                        highest = std::max (highest, pitch);
                    }
                }
    // With string 0 tuned to 64 and the last string to 40, a passage from 45 to 76 gives min (76 -
    // 64 - 4, 45 - 40) = min (8, 5) = 5. The first term allows four frets below the highest note
    // on string 0, and the second keeps the lowest note playable on the last string. A negative
    // result, as for a passage without notes, becomes 0.
    const int minFret = std::max (0, std::min (highest - owner->GetTuning (0) - 4, lowest - owner->GetTuning (count - 1)));

    // The value -1000 stands for no line known yet; while it holds, distance plays no part in the
    // choice of a string.
    int reference = -1000;
    bool started = false;
    for (int bar = m_task.m_dstBar; bar <= lastBar; ++bar)
    {
        CTrkBar* trkBar = m_task.m_pScore->GetTrkBar (track, bar);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        trkBar->LinkChain();
        gCurTrkBar = trkBar;
        CTrkBarSearch search (*trkBar);
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
        {
            if (item->m_type != NOTE_OBJ || item->GetStaff() != staff)
                continue;
            if (bar == m_task.m_dstBar && item->m_clock < m_task.m_dstClock)
                continue;
            // Leaving the loop here, where the test above merely skips, relies on the live records
            // coming in time order.
            if (bar == m_task.m_lastDstBar && item->m_clock > m_task.m_endClock)
                break;
            auto& note = static_cast<CRawNote&> (*item);
            if (! started)
            {
                // This is done once per call: the note before the first pasted one, possibly in an
                // earlier bar, gives the starting line. From then on each placed head passes its
                // own line on.
                started = true;
                int measure = bar;
                if (CBarItem* before = search.FindPrevNote (TItemSV { staff, item->GetVoice() }, item->m_slot, &measure))
                    reference = static_cast<CRawNote&> (*before).m_firstPart.m_sPos;
            }
            const int shift = CTrkBarServices (*trkBar).GetOttavaShift (note);
            // A slur belongs to the note; its end follows the head it was
            // set at (the only head of a single note).
            CBarItem* slurFrom = search.FindSlurFrom (note);
            // The bar in which the slur was found is read from gFoundTrkBar straight afterwards,
            // so no other search may be put between the two.
            CBarItem* slurTo = search.FindSlurTo (note, false);
            // A slur from an earlier bar than the pasted ones is saved first.
            if (slurTo != nullptr && gFoundTrkBar != nullptr && gFoundTrkBar != trkBar && ! m_task.SaveTrkBar (*gFoundTrkBar))
                ThrowMemoryError();
            bool slurFromMoved = false;
            bool slurToMoved = false;
            bool used[CTrack::MAX_STRINGS] = {};
            const int parts = note.m_numParts;
            for (int i = 0; i < parts; ++i)
            {
                // With three parts the order is 2, 1, 0 for an upward stem and 0, 1, 2 otherwise.
                // The order matters, because a string taken by one head is closed to the heads
                // after it.
                const int n = note.StemIsUp() ? parts - 1 - i : i;
                THeadPart& head = *note.GetPart (n);
                int chosen = -1;
                int chosenFret = 0;
                for (int k = 0; k < count; ++k)
                {
                    const int fret = head.m_pitch + shift - owner->GetTuning (k);
                    // Frets are counted without regard to the capo, so one below the capo cannot
                    // be played. The upper limit is exclusive, which makes 25 the highest fret
                    // used.
                    if (used[k] || fret < capo || fret < minFret || fret >= FRET_LIMIT)
                        continue;
                    const bool nearer = reference == -1000 || std::abs (lines[k] - reference) <= std::abs (lines[chosen < 0 ? k : chosen] - reference);
                    if (chosen < 0 || (fret < chosenFret && nearer))
                    {
                        chosen = k;
                        chosenFret = fret;
                    }
                }
                if (chosen < 0)
                {
                    // Only this head is passed over, keeping its type and position; the other
                    // heads of the chord still get their strings.
                    ShowAlert ("Problem", "There is a note in measure " + juce::String (bar + 1) + "\nthat is not in the string range specified!");
                    continue;
                }
                used[chosen] = true;
                // The ties, glissandi and bends at the head follow it to its
                // string's line; an out-bit without its item goes.
                for (CBarItem* from : { search.FindTieFrom (note, n, false), search.FindGlissandoFrom (note, n), search.FindBendFrom (note, n) })
                    if (from != nullptr)
                        static_cast<CTieType&> (*from).m_startSPos = lines[chosen];
                for (CBarItem* to : { search.FindTieTo (note, n), search.FindGlissandoTo (note, n), search.FindBendTo (note, n) })
                    if (to != nullptr)
                        static_cast<CTieType&> (*to).m_endSPos = lines[chosen];
                if ((head.m_links & THeadPart::TIE_OUT) != 0 && search.FindTieFrom (note, n, false) == nullptr)
                    head.SetLinkBits (THeadPart::TIE_OUT, false);
                if ((head.m_links & THeadPart::GLISS_OUT) != 0 && search.FindGlissandoFrom (note, n) == nullptr)
                    head.SetLinkBits (THeadPart::GLISS_OUT, false);
                // The old line is read before the head is moved, because the ends of the slurs are
                // still stored with it.
                const int oldLine = head.m_sPos;
                if (slurFrom != nullptr && ! slurFromMoved && (parts == 1 || static_cast<CTieType&> (*slurFrom).m_startSPos == oldLine))
                {
                    static_cast<CTieType&> (*slurFrom).m_startSPos = lines[chosen];
                    slurFromMoved = true;
                }
                if (slurTo != nullptr && ! slurToMoved && (parts == 1 || static_cast<CTieType&> (*slurTo).m_endSPos == oldLine))
                {
                    static_cast<CTieType&> (*slurTo).m_endSPos = lines[chosen];
                    slurToMoved = true;
                }
                // The head type carries the fret as counted from the capo: fret 5 with a capo at 2
                // gives 32 + 5 - 2 = 35, the sign for fret 3.
                note.SetHeadType (FIRST_FRET_HEAD + chosenFret - capo, n);
                head.m_sPos = lines[chosen];
                head.SetHOffset (0);
                // The next head, in this chord or in a later note, is measured from this line,
                // which keeps the passage on neighbouring strings.
                reference = lines[chosen];
            }
        }
        // The stems are set once the heads of the bar have reached their lines, as moving the
        // heads afterwards would leave the stems behind.
        CTrkBarStems (*trkBar).SetVoiceStems (0, true);
        CTrkBarStems (*trkBar).SetVoiceStems (1, false);
    }
}
