/*
 * Rewrites the selected notes and rests of a track-bar, one staff and voice per pass, into another
 * way of notating the same playing: split into ties, cue size, an ornament sign, absorbed rests,
 * straight eighths or one longer note. The walk started by DoIt hands items to DoItem, which
 * collects them and puts a work mark on them; EndPass then runs the rewrite for the command, and
 * FinishPass lays out and beams the result. Rewrites may move the item buffer, so the collected
 * pointers are dropped before FinishPass, which finds its notes by the work mark. Played onsets
 * are kept through head offsets while written clocks change.
 */
#include "tasks/edit/CNotateAsTask.h"

#include "items/CTie.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/AutoBeam.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarVoices.h"
#include "notation/MergeNotePair.h"
#include "notation/NoteLinks.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/EditTaskGlobals.h"
#include "tasks/edit/SystemRespacing.h"

#include <algorithm>
#include <limits>
#include <cstring>

namespace
{
    // The work mark: set on every collected item, read back after the
    // buffer has moved.
    constexpr std::uint8_t WORK_MARK = BAR_ITEM_MARKED;

    bool HasWorkMark (const CBarItem& item) { return (item.m_flags & WORK_MARK) != 0; }
    void SetWorkMark (CBarItem& item, bool on)
    {
        item.m_flags = static_cast<std::uint8_t> (on ? (item.m_flags | WORK_MARK) : (item.m_flags & ~WORK_MARK));
    }

    // The cast holds for notes and rests, which carry a rhythm value; other item types must not be
    // passed in.
    int ClocksOf (const CBarItem& item) { return static_cast<int> (static_cast<const CRawHead&> (item).GetDuration()); }

    // The live items of the track-bar that carry the work mark, in order.
    std::vector<CBarItem*> MarkedItems (CTrkBar& trkBar)
    {
        std::vector<CBarItem*> items;
        for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
            if (HasWorkMark (*item))
                items.push_back (item);
        return items;
    }

    // The record index of an item in the buffer.
    int IndexOf (CItemArray& items, const CBarItem* wanted)
    {
        int index = 0;
        // Deleted records are counted too, as the loop filters nothing. RecordAt steps in the same
        // way, so an index taken here leads back to the same record as long as nothing is inserted
        // or purged before it.
        for (CBarItem* r = items.GetFirstRecord(); r != nullptr && r->m_type != EOB_OBJ; r = items.GetRecordAfter (r), ++index)
            if (r == wanted)
                return index;
        return -1;
    }

    CBarItem* RecordAt (CItemArray& items, int index)
    {
        CBarItem* r = items.GetFirstRecord();
        for (int i = 0; i < index && r != nullptr && r->m_type != EOB_OBJ; ++i)
            r = items.GetRecordAfter (r);
        return r;
    }
}

// The whole track selected, the walk, no filing.
void CNotateAsTask::RunReducedRests (CScore& score, int track)
{
    constexpr int ALL_TRACK_STAVES = 8;
    // The running task is remembered because the command below works with a task of its own on the
    // same score; it is put back once that task has gone out of scope.
    CScoreTask* running = score.GetCurrentTask();
    CSelect::Of (score).SelectBars (track, 0, track, ALL_TRACK_STAVES, false);
    {
        CNotateAsTask task;
        task.CommandTask (&score, "", CMD_REDUCED_RESTS, 0);
        task.DoIt();
    }
    score.SetCurrentTask (running);
}

// The span from the first bar's start to the last bar's end.
void CNotateAsTask::RunReducedRests (CScore& score, int track, int firstBar, int lastBar)
{
    CScoreTask* running = score.GetCurrentTask();
    CSelect& select = CSelect::Of (score);
    select.DeselectItems();
    // The span starts at clock 0 of the first bar, and the largest int as its end takes in the
    // last bar whatever its length.
    select.SelectSpan (track, firstBar, 0, track, lastBar, std::numeric_limits<int>::max());
    {
        CNotateAsTask task;
        task.CommandTask (&score, "", CMD_REDUCED_RESTS, 0);
        task.DoIt();
    }
    score.SetCurrentTask (running);
}

// The walk, without rectangles, repair or deselection.
void CNotateAsTask::DoIt()
{
    // A task object may be run again, so lists and pass state left by an earlier run are emptied
    // before the walk.
    m_items.clear();
    m_tiesIn.clear();
    m_tiesOut.clear();
    m_bOverflow = false;
    m_bPassCounted = false;
    ClearAddItemRects();
    ClearRepairTrkBar();
    m_bAutoDeselect = false;
    m_bRepaintViews = true;
    CCruise::CruiseSelection();
    if (m_pScore != nullptr)
    {
        // The counts are zeroed after the walk and not before it, because ReduceRests reads
        // m_numNotes from the selection while the walk is under way.
        CSelect& selection = CSelect::Of (*m_pScore);
        selection.m_numNotes = 0;
        selection.m_numRawNotes = 0;
        selection.m_numSelected = 0;
    }
}

// The selected notes and rests of the pass's staff and voice, counted once
// per pass.
bool CNotateAsTask::PassTooLarge()
{
    // The first collected item of a pass triggers the count and later ones reuse the answer;
    // EndPass clears the flag so that the next staff and voice is counted afresh. Counting up
    // front means that an oversized pass is left alone as a whole instead of being rewritten in
    // part.
    if (! m_bPassCounted)
    {
        m_bPassCounted = true;
        int count = 0;
        CBarItem* cursor = nullptr;
        while (m_pTrkBar->GetNextHead (cursor, m_itemSV))
            count += cursor->IsSelected() ? 1 : 0;
        // Exactly MAX_ITEMS selected items still pass; one more stops the pass.
        m_bOverflow = count > MAX_ITEMS;
    }
    return m_bOverflow;
}

// Collects the item; the combining variants drop rests, beams and tuplets
// at once.
void CNotateAsTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pTrkBar == nullptr)
        return;
    // The mark bit is cleared first, so that a value left from other use cannot make FinishPass
    // take this item for a collected one.
    SetWorkMark (*item, false);
    if (item->m_type != NOTE_OBJ && item->m_type != REST_OBJ)
    {
        if (m_cmd == CMD_CUE)
        {
            // Items other than notes and rests have their cue state toggled at once and are not
            // collected; the collected notes and rests are switched on later by RewriteCue.
            item->SetCue (! item->IsCue());
            item->SetNeedsUpdate (true);
        }
        return;
    }
    if (PassTooLarge())
        return;
    if (IsCombining() && item->m_type == REST_OBJ)
    {
        // The rest is only marked as deleted. Its record stays in the buffer until FinishPass
        // purges, so pointers already in m_items keep their targets.
        item->MarkDeleted();
        return;
    }
    SetWorkMark (*item, true);
    m_items.push_back (item);

    CTrkBarSearch search (*m_pTrkBar);
    if (item->m_type == NOTE_OBJ)
    {
        auto& note = reinterpret_cast<CRawNote&> (*item);
        if (note.HasFlag (CRawHead::HAS_BEAM))
            if (CBarItem* beam = search.FindBeam (*item))
            {
                beam->SetNeedsUpdate (true);
                if (IsCombining())
                    beam->MarkDeleted();
            }
        if (IsCombining())
            note.SetRhythmFlag (CRawHead::HAS_BEAM, false);
    }
    // Every tuplet over the item, each passed over once found.
    std::vector<CBarItem*> tuplets;
    // The deleted flag is borrowed to make the search pass over a tuplet already found, so the
    // next call yields another one over the same item. At most 8 are taken, which bounds the loop.
    // The combining commands leave the flag set and so really delete the tuplets; for the others
    // the loop below takes it off again.
    for (CBarItem* tuplet = search.FindTuplet (*item); tuplet != nullptr && tuplets.size() < 8; tuplet = search.FindTuplet (*item))
    {
        tuplet->SetNeedsUpdate (true);
        tuplet->m_flags |= BAR_ITEM_DELETED;
        tuplets.push_back (tuplet);
    }
    for (CBarItem* tuplet : tuplets)
        if (! IsCombining())
            tuplet->m_flags = static_cast<std::uint8_t> (tuplet->m_flags & ~BAR_ITEM_DELETED);
}

// "Tied Notes": each selected note of the staff and voice splits in two
// tied notes; the longer part on the beat.
void CNotateAsTask::RewriteTiedNotes()
{
    CItemArray& items = *m_pTrkBar->GetItems();
    std::vector<int> indexes;
    CBarItem* cursor = nullptr;
    while (m_pTrkBar->GetNextNote (cursor, m_itemSV))
    {
        const auto& note = *static_cast<CRawNote*> (cursor);
        const int dots = note.GetNumDots();
        // Notes in tuplets, notes with two or more dots and undotted notes shorter than a
        // thirty-second are left whole. Value indexes grow as notes get shorter, hence the
        // greater-than test.
        if (! note.IsSelected() || note.m_tupletTop != 0 || note.HasFlag (CRawHead::HAS_TUPLET) || dots >= 2
            || (dots == 0 && note.GetValueIndex() > THIRTY_SECOND_NOTE_INDEX))
            continue;
        // Record indexes are stored instead of pointers because duplicating a note below can move
        // the buffer.
        indexes.push_back (IndexOf (items, cursor));
    }

    std::vector<std::uint8_t> newTies;
    // Going from the last note to the first keeps the remaining indexes right: a copy is inserted
    // behind its note and shifts just the records after it, which have been dealt with.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
    {
        auto* note = static_cast<CRawNote*> (RecordAt (items, *it));
        const int u = gNoteDurations[std::clamp (note->GetValueIndex(), 0, SIXTY_FOURTH_NOTE_INDEX)];
        int first = 0;
        int second = 0;
        if (note->GetNumDots() == 1)
        {
            first = u;
            second = u / 2;
            // A dotted note splits into its plain value u and half of it. With u = 480, a note at
            // clock 0 becomes 480 + 240, while one at clock 240 has 240 % 480 != 0 and becomes 240
            // + 480, so that the longer part starts at clock 480.
            if (note->m_clock % u != 0)
                std::swap (first, second);
        }
        else
            first = second = ClocksOf (*note) / 2;
        if (first < 1 || second < 1)
            continue;

        CBarItem* placed = m_pTrkBar->DuplicateItem (note);
        if (placed == nullptr)
            throw TError { ERROR_OUT_OF_MEMORY };
        // The old pointer may be stale after the insertion, so the returned one replaces it; the
        // copy is the record right behind it.
        note = static_cast<CRawNote*> (placed);
        auto* copy = static_cast<CRawNote*> (items.GetRecordAfter (note));
        // Both halves need the mark for FinishPass to arrange them and to include them in the
        // beaming range.
        SetWorkMark (*note, true);
        SetWorkMark (*copy, true);
        int index = 0;
        int dots = 0;
        MergedValueOf (first, index, dots);
        note->SetValueIndex (index);
        note->SetNumDots (dots);
        MergedValueOf (second, index, dots);
        copy->SetValueIndex (index);
        copy->SetNumDots (dots);
        copy->m_clock = static_cast<std::int16_t> (note->m_clock + first);
        copy->m_slot = static_cast<std::int16_t> (m_pTrkBar->ClockToSlot (copy->m_clock));

        m_pTrkBar->LinkChain();
        CTrkBarSearch search (*m_pTrkBar);
        for (int n = 0; n < note->m_numParts; ++n)
        {
            // A tie that already left the note must now leave from the second half, so its start
            // moves to the copy's slot. This comes before the new tie between the halves is made,
            // which starts at the note's own slot.
            if ((note->GetPart (n)->m_links & THeadPart::TIE_OUT) != 0)
                if (CBarItem* tie = search.FindTieFrom (*note, n, false); tie != nullptr && tie->m_slot == note->m_slot)
                    tie->m_slot = copy->m_slot;
            THeadPart& head = *note->GetPart (n);
            THeadPart& tail = *copy->GetPart (n);
            const int played = head.m_clocks;
            head.m_clocks = static_cast<std::uint16_t> (first);
            head.SetLinkBits (THeadPart::TIE_OUT, true);
            // The played time is shared out: 700 clocks with first = 480 give 480 to the head and
            // 220 to the tail. If the head was played for less than the first part, the tail gets
            // 0 instead of wrapping round in the unsigned field.
            tail.m_clocks = static_cast<std::uint16_t> (std::max (0, played - first));
            tail.m_offsetTime = 0;
            tail.SetLinkBits (THeadPart::TIE_IN, true);
        }
        // The new ties are gathered as bytes and inserted after the loop, since adding records
        // here could upset the indexes still to be visited.
        if (! CTie::CreateTiesForNote (*note, true, copy->m_slot, CTrkBarVoices (*m_pTrkBar).CountVoices(), newTies, false))
            throw TError { ERROR_OUT_OF_MEMORY };
    }

    // The ties lie packed one after the other with varying lengths, so the step is each record's
    // own m_length. A length of 0 or less ends the walk, which would otherwise never advance.
    for (std::size_t at = 0; at + sizeof (CBarItem) <= newTies.size();)
    {
        auto& tie = *reinterpret_cast<CBarItem*> (newTies.data() + at);
        const int length = tie.m_length;
        if (length <= 0)
            break;
        if (m_pTrkBar->InsertItem (tie, true) == nullptr)
            throw TError { ERROR_OUT_OF_MEMORY };
        at += static_cast<std::size_t> (length);
    }
    m_pTrkBar->LinkChain();
    for (CBarItem* item : m_pTrkBar->GetItems()->GetLiveRecords())
        if (item->m_type == NOTE_OBJ && item->IsSelected() && item->MatchesSV (m_itemSV))
            static_cast<CNote*> (item)->AlignTies (m_curTrack, false);
}

// "Cue": the collected notes and rests and what hangs on them.
void CNotateAsTask::RewriteCue()
{
    for (CBarItem* item : m_items)
    {
        item->SetCue (true);
        if (item->m_type != NOTE_OBJ)
            continue;
        TAttachedItems attached;
        // WHOLE_ITEM_PART asks for what is attached to the note as a whole rather than to one
        // head; entries without an item are skipped.
        static_cast<CNote*> (item)->CollectAttachedItems (attached, WHOLE_ITEM_PART);
        for (const TAttachedItem& entry : attached.entries)
            if (entry.item != nullptr)
                entry.item->SetCue (true);
    }
}

// The ties into the group, the ties out of it, and the ties inside it
// absorbed into the later head they lead to.
void CNotateAsTask::CollectGroupTies()
{
    CTrkBarSearch search (*m_pTrkBar);
    // EndPass calls the combining commands with two or more items, so the subtraction cannot wrap.
    const std::size_t last = m_items.size() - 1;
    for (std::size_t i = 0; i < m_items.size(); ++i)
    {
        auto& note = *reinterpret_cast<CRawNote*> (m_items[i]);
        if (note.m_type != NOTE_OBJ)
            continue;
        for (int n = 0; n < note.m_numParts; ++n)
        {
            THeadPart& head = *note.GetPart (n);
            // Ties into the last note are not gathered here. A TIE_IN bit for which no tie is
            // found is cleared, so the head does not claim a tie that is not there.
            if (i < last && (head.m_links & THeadPart::TIE_IN) != 0)
            {
                m_pTrkBar->LinkChain();
                CBarItem* tie = search.FindTieTo (note, n);
                if (tie == nullptr)
                    head.SetLinkBits (THeadPart::TIE_IN, false);
                else if (m_tiesIn.size() < MAX_TIES)
                    m_tiesIn.push_back (tie);
            }
            if ((head.m_links & THeadPart::TIE_OUT) == 0)
                continue;
            m_pTrkBar->LinkChain();
            CBarItem* tie = search.FindTieFrom (note, n, false);
            if (tie == nullptr)
                continue;
            bool absorbed = false;
            for (std::size_t j = i + 1; j < m_items.size() && i < last && ! absorbed; ++j)
            {
                auto& later = *reinterpret_cast<CRawNote*> (m_items[j]);
                for (int k = 0; k < later.m_numParts && ! absorbed; ++k)
                {
                    THeadPart& target = *later.GetPart (k);
                    // A tie counts as internal when it stays in this bar, ends at the later note's
                    // slot and reaches a tied-in head on the same staff position.
                    if (target.m_sPos != head.m_sPos || (target.m_links & THeadPart::TIE_IN) == 0 || tie->GetBarSpan() != 0
                        || tie->GetEndSlot() != later.m_slot)
                        continue;
                    const int start = note.m_clock + head.m_offsetTime;
                    const int distance = later.m_clock + target.m_offsetTime - start;
                    // The later head is stretched back to the earlier onset. For three tied notes
                    // of 120 clocks at 0, 120 and 240, the second first gets offset -120 and 240
                    // clocks; it then passes its onset 0 on, and the third ends with offset -240
                    // and 360 clocks.
                    target.m_offsetTime = static_cast<std::int16_t> (target.m_offsetTime - distance);
                    target.m_clocks = static_cast<std::uint16_t> (std::min (65535, target.m_clocks + distance));
                    target.SetLinkBits (THeadPart::TIE_IN, (head.m_links & THeadPart::TIE_IN) != 0);
                    tie->MarkDeleted();
                    // Deselecting the absorbed head keeps it out of the heads CombineNotes
                    // gathers, so its time is not counted twice.
                    head.SetSelected (false);
                    absorbed = true;
                }
            }
            // Ties that leave the group are kept for CombineNotes, which makes them start at the
            // combined note.
            if (! absorbed && m_tiesOut.size() < MAX_TIES)
                m_tiesOut.push_back (tie);
        }
    }
}

// "Arpeggio", "Trill", "Turn": the collected notes become one note.
void CNotateAsTask::CombineNotes()
{
    CollectGroupTies();
    auto& first = *reinterpret_cast<CRawNote*> (m_items.front());
    const int clock = first.m_clock;

    // The principal head: the turn's second (its first of five notes),
    // else the head at the first note's stem base.
    m_bTurn = false;
    int principal = 0;
    if (m_cmd == CMD_TURN)
    {
        // With five notes the first is the principal one, and if it is longer than the fifth,
        // m_bTurn makes FinishPass write the turn mark with its section flag set.
        principal = 1;
        if (m_items.size() == 5)
        {
            principal = 0;
            m_bTurn = ClocksOf (first) > ClocksOf (*m_items[4]);
        }
    }
    else if (! first.StemIsUp())
        principal = std::max (0, first.m_numParts - 1);

    // The heads of the group with their played onsets kept.
    std::vector<THeadPart> heads;
    int length = 0;
    for (CBarItem* item : m_items)
    {
        auto& note = *reinterpret_cast<CRawNote*> (item);
        if (note.m_type != NOTE_OBJ && note.m_type != RAWNOTE_OBJ)
            continue;
        for (int n = 0; n < note.m_numParts && static_cast<int> (heads.size()) < CRawNote::MAX_PARTS; ++n)
        {
            THeadPart head = *note.GetPart (n);
            if (! head.IsSelected())
                continue;
            head.SetSelected (false);
            // Offsets are rebased from the head's own note to the first note's clock. With the
            // first note at 0, a head of a note at 240 played 10 late gets offset 250, so it
            // sounds at the same moment in the combined note.
            head.m_offsetTime = static_cast<std::int16_t> (note.m_clock + head.m_offsetTime - clock);
            length = std::max (length, head.m_offsetTime + head.m_clocks);
            heads.push_back (head);
        }
        // Heads are removed from the top index down, so a removal does not shift the ones still to
        // be checked. A note whose last head is taken is deleted as a whole, and its written end
        // still counts towards the length of the group.
        for (int n = note.m_numParts - 1; n >= 0; --n)
            if (note.GetPart (n)->IsSelected())
            {
                note.GetPart (n)->SetSelected (false);
                if (note.m_numParts == 1)
                {
                    length = std::max (length, note.m_clock + ClocksOf (note) - clock);
                    note.MarkDeleted();
                }
                else
                    note.RemoveHeadPart (n);
            }
        if (note.IsMarkedDeleted())
            length = std::max (length, note.m_clock + ClocksOf (note) - clock);
    }
    if (heads.empty())
        return;

    std::vector<THeadPart> ending;
    if (m_cmd == CMD_TRILL)
    {
        // Order by onset is needed to tell the start of the trill from its end; the stable sort
        // keeps heads with equal onsets in the order they were gathered.
        std::stable_sort (heads.begin(), heads.end(),
                          [] (const THeadPart& a, const THeadPart& b) { return a.m_offsetTime < b.m_offsetTime; });
        const std::size_t n = heads.size();
        // The last two heads are split off as an ending when the first of them lies below both
        // opening pitches. With pitches 60 62 60 62 59 60, the 59 is below 60 and 62, so 59 60
        // become grace notes and four heads remain.
        if (n > 4 && heads[n - 2].m_pitch < heads[0].m_pitch && heads[n - 2].m_pitch < heads[1].m_pitch)
        {
            ending.assign (heads.end() - 2, heads.end());
            heads.resize (n - 2);
        }
        // The rate is the average time per remaining head: a length of 480 over 8 heads gives 60
        // clocks.
        m_trillRate = heads.empty() ? 0 : length / static_cast<int> (heads.size());
    }
    if (m_cmd == CMD_TRILL || m_cmd == CMD_TURN)
    {
        // Splitting off the ending or a short group can leave fewer heads than the chosen index,
        // so it is limited to the last one. The other heads are hidden but remain in the record
        // with their onsets and clocks; an arpeggio keeps all its heads as they were.
        principal = std::min (principal, static_cast<int> (heads.size()) - 1);
        for (std::size_t h = 0; h < heads.size(); ++h)
            if (static_cast<int> (h) != principal)
                heads[h].m_flags |= THeadPart::HIDDEN;
            else
                heads[h].m_flags = static_cast<std::uint8_t> (heads[h].m_flags & ~THeadPart::HIDDEN);
    }

    // The combined record, sized from the heads it holds.
    std::vector<std::uint8_t> bytes (first.GetBytes(), first.GetBytes() + CRawNote::FIXED_SIZE);
    const auto* data = reinterpret_cast<const std::uint8_t*> (heads.data());
    bytes.insert (bytes.end(), data, data + heads.size() * CRawNote::PART_SIZE);
    // This reference points into the vector, so nothing may be added to bytes from here on.
    auto& combined = *reinterpret_cast<CRawNote*> (bytes.data());
    combined.m_length = static_cast<std::int16_t> (bytes.size());
    combined.m_numParts = static_cast<std::uint8_t> (heads.size());
    // The record consists of the fixed part and the heads alone, so the three-bit marks field
    // taken over from the first note is cleared to match.
    combined.m_valueFlags = static_cast<std::uint8_t> (combined.m_valueFlags & ~(7 << CRawHead::MARKS_SHIFT));
    combined.m_tupletTop = 0;
    combined.m_tupletBot = 0;
    combined.SetRhythmFlag (CRawHead::HAS_TUPLET, false);
    combined.SetRhythmFlag (CRawHead::HAS_BEAM, false);
    combined.m_flags = static_cast<std::uint8_t> (combined.m_flags & ~(BAR_ITEM_DELETED | BAR_ITEM_SELECTED));
    int index = 0;
    int dots = 0;
    MergedValueOf (length, index, dots);
    combined.SetValueIndex (index);
    combined.SetNumDots (dots);

    // Ties from before the group now end at the first note's slot, where the combined note stands,
    // and ties out of it start there. For a trill the outgoing ties are muted.
    for (CBarItem* tie : m_tiesIn)
        tie->SetEnd (tie->GetBarSpan(), first.m_slot);
    for (CBarItem* tie : m_tiesOut)
    {
        tie->m_slot = first.m_slot;
        if (m_cmd == CMD_TRILL)
            tie->SetMute (true);
    }
    // The marks come off and the list is emptied while the pointers are still good; InsertSpace
    // below may move the buffer. After it, neither first nor the old items may be used.
    for (CBarItem* item : m_items)
        SetWorkMark (*item, false);
    first.MarkDeleted();
    m_items.clear();

    CItemArray& items = *m_pTrkBar->GetItems();
    CBarItem* room = items.InsertSpace (clock, combined.m_length, false);
    if (room == nullptr)
        throw TError { ERROR_OUT_OF_MEMORY };
    std::memcpy (room->GetBytes(), bytes.data(), bytes.size());
    // Of the whole group just this record carries the work mark, so FinishPass puts a single
    // ornament on it.
    SetWorkMark (*room, true);
    m_pTrkBar->LinkChain();
    room->ArrangeHeads();

    m_trillEnd = -1;
    if (! ending.empty())
        InsertTrillEnding (*static_cast<CRawNote*> (room), ending);
}

// Each ending head as a one-headed grace note at the trill's end, still
// sounding where it was played.
void CNotateAsTask::InsertTrillEnding (const CRawNote& trill, const std::vector<THeadPart>& ending)
{
    // Everything needed from the trill is read before the first insertion, because the reference
    // points into the buffer that InsertItem may move.
    const int clock = trill.m_clock;
    m_trillEnd = clock + ClocksOf (trill);
    std::vector<std::uint8_t> bytes (trill.GetBytes(), trill.GetBytes() + CRawNote::FIXED_SIZE);
    bytes.resize (CRawNote::FIXED_SIZE + CRawNote::PART_SIZE);
    auto& grace = *reinterpret_cast<CRawNote*> (bytes.data());
    grace.m_length = static_cast<std::int16_t> (bytes.size());
    grace.m_numParts = 1;
    grace.m_scalePct = static_cast<std::uint8_t> (std::clamp<int> (m_engraver.gracePct, 0, 255));
    grace.SetRhythmFlag (CRawHead::GRACE, true);
    grace.SetValueIndex (EIGHTH_NOTE_INDEX);
    grace.SetNumDots (0);
    grace.m_clock = static_cast<std::int16_t> (m_trillEnd);
    // The grace notes are not the combined note: no work mark, so no trill.
    grace.m_flags = static_cast<std::uint8_t> (grace.m_flags & ~(BAR_ITEM_MARKED | BAR_ITEM_SELECTED | BAR_ITEM_DELETED));
    for (const THeadPart& source : ending)
    {
        THeadPart head = source;
        head.m_flags = static_cast<std::uint8_t> (head.m_flags & ~(THeadPart::HIDDEN | THeadPart::SELECTED));
        head.SetHOffset (0);
        // The offset was relative to the trill's start and must now be relative to its end. For a
        // trill from 0 to 480, a head at offset 420 gets -60, and 480 - 60 is again 420; the slot
        // below is taken from that played moment.
        head.m_offsetTime = static_cast<std::int16_t> (head.m_offsetTime - (m_trillEnd - clock));
        std::memcpy (bytes.data() + CRawNote::FIXED_SIZE, &head, CRawNote::PART_SIZE);
        grace.m_slot = static_cast<std::int16_t> (std::min (MAX_SLOT, m_pTrkBar->ClockToSlot (m_trillEnd + head.m_offsetTime)));
        if (CBarItem* placed = m_pTrkBar->InsertItem (grace, false); placed == nullptr)
            throw TError { ERROR_OUT_OF_MEMORY };
    }
}

// "Reduced Rests": a note and the rest after it become one note.
void CNotateAsTask::ReduceRests()
{
    const bool drums = m_pTrack != nullptr && m_pTrack->IsDrumTrack();
    const bool justTwo = m_pScore != nullptr && CSelect::Of (*m_pScore).m_numNotes == 2;
    for (std::size_t i = 0; i + 1 < m_items.size(); ++i)
    {
        CBarItem& note = *m_items[i];
        CBarItem& rest = *m_items[i + 1];
        if (note.m_type != NOTE_OBJ || rest.m_type != REST_OBJ || note.IsMarkedDeleted())
            continue;
        // On drum tracks, notes longer than an eighth do not take in the rest.
        if (drums && static_cast<CRawHead&> (note).GetValueIndex() < EIGHTH_NOTE_INDEX)
            continue;
        // The length limit does not apply when the selection's note count is exactly 2.
        if (ClocksOf (note) + ClocksOf (rest) > MAX_REDUCED_LENGTH && ! justTwo)
            continue;
        if (! MergeNotePair (*m_pTrkBar, note, rest))
            continue;
        SetWorkMark (rest, false);
        // The rest has been used up, so the loop moves past it.
        ++i;

        auto& raw = static_cast<CRawNote&> (note);
        bool tiedIn = raw.m_numParts > 0;
        for (int n = 0; n < raw.m_numParts; ++n)
            tiedIn = tiedIn && (raw.GetPart (n)->m_links & THeadPart::TIE_IN) != 0;
        if (! tiedIn)
            continue;
        // The search reports the track-bar of its find through this global, so it is set to the
        // current one first and restored afterwards. A previous note in another track-bar is left
        // alone.
        CTrkBar* found = gFoundTrkBar;
        gFoundTrkBar = m_pTrkBar;
        int head = 0;
        m_pTrkBar->LinkChain();
        CBarItem* previous = CTrkBarSearch (*m_pTrkBar).FindPrevTiedNote (note, head);
        CTrkBar* where = gFoundTrkBar;
        gFoundTrkBar = found;
        if (previous != nullptr && where == m_pTrkBar)
        {
            const int a = static_cast<CRawHead*> (previous)->GetValueIndex();
            const int b = raw.GetValueIndex();
            // The previous tied note takes in the lengthened one when both have the same value, or
            // when the previous one is a single index lower, that is one step longer. These are
            // the cases of a doubled and of a dotted value.
            if (a == b || a == b - 1)
                MergeNotePair (*m_pTrkBar, *previous, note);
        }
    }
}

// "Swing Eighths": beat by beat, a swung pair (or a pair around a rest)
// becomes two straight eighths keeping their played onsets.
void CNotateAsTask::StraightenSwing()
{
    const std::size_t count = m_items.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        CBarItem& start = *m_items[i];
        // Groups start on a beat, so items are skipped until one does.
        if (start.m_clock % BEAT_CLOCKS != 0)
            continue;
        const int beatEnd = start.m_clock + BEAT_CLOCKS;
        std::size_t end = i;
        for (std::size_t k = i + 1; k < count; ++k)
        {
            // An item at or past the end of the beat closes the group before it; otherwise an item
            // that ends exactly on the beat closes it. A lone item gives size 1 and yields no
            // pair.
            if (m_items[k]->m_clock >= beatEnd)
            {
                end = k - 1;
                break;
            }
            end = k;
            if (m_items[k]->m_clock + ClocksOf (*m_items[k]) == beatEnd)
                break;
        }
        const std::size_t size = end - i + 1;
        std::vector<CBarItem*> pair;
        if (size == 2 && ! (m_items[i]->m_type == REST_OBJ && m_items[end]->m_type == REST_OBJ))
            pair = { m_items[i], m_items[end] };
        else if (size == 3 && m_items[i + 1]->m_type == REST_OBJ
                 && ! (m_items[i]->m_type == REST_OBJ && m_items[end]->m_type == REST_OBJ))
        {
            // In a group of three with a rest in the middle, the rest goes and the outer two form
            // the pair; two outer rests are left as they are.
            m_items[i + 1]->MarkDeleted();
            pair = { m_items[i], m_items[end] };
        }
        if (pair.empty())
            continue;

        CTrkBarSearch search (*m_pTrkBar);
        for (CBarItem* item : pair)
            for (CBarItem* tuplet = search.FindTuplet (*item); tuplet != nullptr && ! tuplet->IsMarkedDeleted();
                 tuplet = search.FindTuplet (*item))
                tuplet->MarkDeleted();
        // The second item is rounded down to the half beat. With a beat of 480, one at clock 320
        // moves to 240, so moved is 80, and adding 80 to its head offsets keeps the sound at 320.
        const int targets[2] = { start.m_clock - start.m_clock % BEAT_CLOCKS,
                                 pair[1]->m_clock - pair[1]->m_clock % HALF_BEAT_CLOCKS };
        for (int p = 0; p < 2; ++p)
        {
            auto& head = static_cast<CRawHead&> (*pair[static_cast<std::size_t> (p)]);
            const int moved = head.m_clock - targets[p];
            if (moved != 0)
            {
                const int slot = m_pTrkBar->ClockToSlot (targets[p]);
                if (head.m_type == NOTE_OBJ)
                {
                    // Its heads sound where they did; its ties follow it.
                    auto& note = static_cast<CRawNote&> (head);
                    for (int n = 0; n < note.m_numParts; ++n)
                    {
                        note.GetPart (n)->m_offsetTime = static_cast<std::int16_t> (note.GetPart (n)->m_offsetTime + moved);
                        m_pTrkBar->LinkChain();
                        // The ties are looked up while the note still has its old slot; its clock
                        // and slot change after this loop. A tie that comes from another bar keeps
                        // its end as it is.
                        if (CBarItem* tie = search.FindTieFrom (note, n, false))
                            tie->m_slot = static_cast<std::int16_t> (slot);
                        m_pTrkBar->LinkChain();
                        if (CBarItem* tie = search.FindTieTo (note, n); tie != nullptr && tie->GetBarSpan() == 0)
                            tie->SetEnd (0, slot);
                    }
                }
                head.m_clock = static_cast<std::int16_t> (targets[p]);
                head.m_slot = static_cast<std::int16_t> (slot);
            }
            head.SetValueIndex (EIGHTH_NOTE_INDEX);
            head.SetNumDots (0);
            head.m_tupletTop = 0;
            head.m_tupletBot = 0;
            head.SetRhythmFlag (CRawHead::HAS_TUPLET, false);
        }
        // The beat is finished, so the search goes on behind its last item.
        i = end;
    }
}

// "Single Note": a note tied to the next, together one value of it, joins
// it; its heads play on through the second's.
void CNotateAsTask::JoinSingleNotes()
{
    for (std::size_t i = 0; i + 1 < m_items.size(); ++i)
    {
        CBarItem& a = *m_items[i];
        CBarItem& b = *m_items[i + 1];
        if (a.m_type != NOTE_OBJ || b.m_type != NOTE_OBJ || a.IsMarkedDeleted() || b.IsMarkedDeleted())
            continue;
        auto& first = static_cast<CRawNote&> (a);
        auto& second = static_cast<CRawNote&> (b);
        if ((first.GetPart (0)->m_links & THeadPart::TIE_OUT) == 0)
            continue;
        const int u = gNoteDurations[std::clamp (first.GetValueIndex(), 0, SIXTY_FOURTH_NOTE_INDEX)];
        const int sum = ClocksOf (first) + ClocksOf (second);
        // The sum must be writable as one note, plain or with one dot. With u = 240 that allows
        // 480 (2u), 720 (3u, a dotted quarter) and 360 (one and a half u, a dotted eighth).
        if (sum != 2 * u && sum != 3 * u && sum * 2 != 3 * u)
            continue;
        // The second note's heads are copied before the merge, as their clocks are still needed
        // after it.
        std::vector<THeadPart> later (second.GetPart (0), second.GetPart (0) + second.m_numParts);
        if (! MergeNotePair (*m_pTrkBar, first, second))
            continue;
        SetWorkMark (second, false);
        for (int n = 0; n < first.m_numParts; ++n)
        {
            THeadPart& head = *first.GetPart (n);
            for (const THeadPart& other : later)
                if (other.m_pitch == head.m_pitch && other.m_sPos == head.m_sPos)
                {
                    head.m_clocks = static_cast<std::uint16_t> (std::min (65535, head.m_clocks + other.m_clocks));
                    break;
                }
        }
        // The second note is used up. In a chain of three tied notes the first two are joined and
        // the third starts the next comparison.
        ++i;
    }
}

// The next note of the voice must start a half beat later with as many
// heads, tied in by as many heads as this one ties out; its time joins this
// note, its own ties out start here.
CBarItem* CNotateAsTask::JoinTiedOffBeat (CBarItem& item)
{
    auto& note = static_cast<CRawNote&> (item);
    // Anything but an undotted eighth on the second half of a beat is handed back unchanged.
    if (note.m_clock % BEAT_CLOCKS != HALF_BEAT_CLOCKS || note.GetValueIndex() != EIGHTH_NOTE_INDEX || note.GetNumDots() != 0)
        return &item;
    CBarItem* cursor = &item;
    CBarItem* next = nullptr;
    while (m_pTrkBar->GetNextNote (cursor, item.GetItemSV()))
        if (! static_cast<CRawHead*> (cursor)->HasFlag (CRawHead::GRACE))
        {
            next = cursor;
            break;
        }
    if (next == nullptr || next->m_clock != note.m_clock + HALF_BEAT_CLOCKS)
        return &item;
    auto& after = static_cast<CRawNote&> (*next);
    int tiesOut = 0;
    int tiesIn = 0;
    for (int n = 0; n < note.m_numParts; ++n)
        tiesOut += (note.GetPart (n)->m_links & THeadPart::TIE_OUT) != 0 ? 1 : 0;
    for (int n = 0; n < after.m_numParts; ++n)
        tiesIn += (after.GetPart (n)->m_links & THeadPart::TIE_IN) != 0 ? 1 : 0;
    if (tiesOut == 0 || tiesOut != tiesIn || note.m_numParts != after.m_numParts)
        return &item;

    m_pTrkBar->LinkChain();
    CTrkBarSearch search (*m_pTrkBar);
    for (CRawNote* beamed : { &note, &after })
        if (beamed->HasFlag (CRawHead::HAS_BEAM))
            if (CBarItem* beam = search.FindBeam (*beamed))
                beam->SetNeedsUpdate (true);
    for (int n = 0; n < note.m_numParts; ++n)
    {
        if (CBarItem* tie = search.FindTieFrom (note, n, false))
            tie->MarkDeleted();
        // A tie that leaves the second note now starts at the first one, and the head takes over
        // the second head's TIE_OUT bit. Heads are paired by index, which the equal head counts
        // checked above make possible.
        if (CBarItem* onward = search.FindTieFrom (after, n, false))
            onward->m_slot = note.m_slot;
        THeadPart& head = *note.GetPart (n);
        const THeadPart& tail = *after.GetPart (n);
        head.SetLinkBits (THeadPart::TIE_OUT, (tail.m_links & THeadPart::TIE_OUT) != 0);
        head.m_clocks = static_cast<std::uint16_t> (std::min (65535, head.m_clocks + tail.m_clocks));
    }
    note.SetValueIndex (QUARTER_NOTE_INDEX);
    note.SetRhythmFlag (CRawHead::HAS_BEAM, false);
    // The second note may still carry a work mark, but the walk in FinishPass skips deleted
    // records, so it is not handled again.
    after.MarkDeleted();
    return &item;
}

// The rewrite of the variant, then the layout.
void CNotateAsTask::EndPass()
{
    // The verdict is copied before the reset, so the next pass makes its own count even when this
    // one is dropped.
    const bool overflow = m_bOverflow;
    m_bPassCounted = false;
    m_bOverflow = false;
    if (m_pTrkBar == nullptr || m_pTrkBar->GetItems() == nullptr || overflow)
    {
        m_items.clear();
        m_tiesIn.clear();
        m_tiesOut.clear();
        if (overflow && m_pTrkBar != nullptr)
            for (CBarItem* item : MarkedItems (*m_pTrkBar))
                SetWorkMark (*item, false);
        return;
    }
    m_pTrkBar->LinkChain();
    m_trillRate = 0;
    m_bTurn = false;

    switch (m_cmd)
    {
        // Splitting and cue work on a single item; the other rewrites need at least two.
        case CMD_TIED_NOTES: RewriteTiedNotes(); break;
        case CMD_CUE: RewriteCue(); break;
        default:
            if (m_items.size() >= 2)
                switch (m_cmd)
                {
                    case CMD_ARPEGGIO:
                    case CMD_TRILL:
                    case CMD_TURN: CombineNotes(); break;
                    case CMD_REDUCED_RESTS: ReduceRests(); break;
                    case CMD_SWING: StraightenSwing(); break;
                    case CMD_SINGLE_NOTE: JoinSingleNotes(); break;
                    default: break;
                }
            break;
    }
    // The pointers may be stale after a rewrite, so they are dropped before FinishPass, which goes
    // by the work marks in the buffer.
    m_items.clear();
    m_tiesIn.clear();
    m_tiesOut.clear();
    FinishPass();
}

// The marked items refreshed and marked, the voice beamed again where the
// rewrite left short notes.
void CNotateAsTask::FinishPass()
{
    m_pTrkBar->LinkChain();
    int beamFrom = -1;
    int beamTo = -1;
    const int markCode = m_cmd == CMD_ARPEGGIO ? ARPEGGIO_MARK : m_cmd == CMD_TRILL ? TRILL_MARK : m_cmd == CMD_TURN ? TURN_MARK : -1;
    CItemArray& items = *m_pTrkBar->GetItems();
    for (CBarItem* item = items.GetFirstRecord(); item != nullptr && item->m_type != EOB_OBJ; item = items.GetRecordAfter (item))
    {
        if (item->IsMarkedDeleted() || ! HasWorkMark (*item))
            continue;
        SetWorkMark (*item, false);
        if (item->m_type != NOTE_OBJ)
            continue;
        if (m_cmd == CMD_SWING)
            item = JoinTiedOffBeat (*item);
        if (markCode >= 0)
        {
            TNoteMark mark = TNoteMark::Make();
            static_cast<CNote*> (item)->SetMark (mark, markCode, 0, true);
            // The rate is stored in one byte, so it is limited to 1 to 255.
            if (markCode == TRILL_MARK && m_trillRate > 0)
                mark.m_trill.clocks = static_cast<std::uint8_t> (std::clamp (static_cast<int> (m_trillRate), 1, 255));
            if (m_bTurn)
            {
                mark.m_flags |= TNoteMark::HAS_SECTION;
                std::memset (mark.m_kindBytes, 0, sizeof (mark.m_kindBytes));
            }
            CRawHead* placed = static_cast<CRawHead*> (item)->AddMark (items, mark);
            if (placed == nullptr)
                throw TError { ERROR_OUT_OF_MEMORY };
            // Adding a mark can move the note, so the walk goes on from the returned record; using
            // the old pointer would read from the wrong place.
            item = placed;
        }
        item->ArrangeHeads();
        const auto& note = *static_cast<CRawNote*> (item);
        const bool tupletQuarter = note.m_tupletTop != 0 && note.GetValueIndex() == QUARTER_NOTE_INDEX;
        if (note.GetValueIndex() >= EIGHTH_NOTE_INDEX && ! tupletQuarter)
        {
            if (beamFrom < 0)
                beamFrom = note.m_clock;
            const int beat = std::max (1, m_pTrkBar->GetBeatLength());
            // The beaming range ends at the close of the beat that holds the last short note: with
            // a beat of 480, a note at 720 gives (1 + 1) * 480 = 960. The lower bound of 1 on the
            // beat guards the division.
            beamTo = (note.m_clock / beat + 1) * beat;
        }
    }
    // Deleted records are removed only now, when no pointer from the walk is used any more; the
    // chain is then linked anew for the layout.
    m_pTrkBar->PurgeDeletedItems();
    m_pTrkBar->LinkChain();
    m_pTrkBar->UpdateMarkedItems (1);
    if (m_pBar != nullptr && m_pScore != nullptr)
        JustifySystemOfBar (*this, *m_pScore, m_pBar->m_number);
    if (gPrefs.m_beam && beamFrom >= 0)
    {
        // The flag is up just while the used staves are beamed, and AutoBeam gets the clock range
        // gathered above. With no short note beamFrom stays -1 and this step is left out.
        gBatchRelayout = true;
        for (int staff = 0; staff < NUM_VOICES; ++staff)
            if (m_staffUsed[staff])
            {
                m_pTrkBar->LinkChain();
                InitAutoBeam (m_pScore, *m_pTrkBar, true, 0, false);
                AutoBeam (m_curTrack, { staff, m_itemSV.voice }, beamFrom, beamTo);
            }
        gBatchRelayout = false;
    }
    AddUpdateTrkBar (*m_pTrkBar);
}
