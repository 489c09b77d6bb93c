/*
 * Edits the items of one measure of one track: finds free time and spans, places a copy of a note,
 * deletes the heads in a stretch of time and manages the item buffer. Walks go through the
 * track-bar's iterators, and since these work on the globally current chain, a method that visits
 * other measures links each one first and links the previous one again at the end. Clocks count
 * from the start of the measure at hand, so code that crosses a barline subtracts or adds bar
 * lengths as it goes. Placing a copy runs in a fixed order: spell it, look for a chord or a free
 * voice, insert or join, and set the ties last.
 */
#include "notation/CTrkBarEditing.h"

#include "model/items/COwnedItems.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "model/items/HeadFields.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScoreTask.h"
#include "notation/CNote.h"
#include "notation/CTrkBarKeys.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "render/CArtist.h"
#include "render/CMeasureGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

// Rounds to the nearest multiple, halves down.
int RoundToMultiple (int a, int b)
{
    // For an even, positive b the offset is just under half of b, so a tie falls to the lower
    // multiple: with b = 4, 6 gives v = 7 and the result 4, while 7 gives v = 8 and the result 8.
    const int v = a + b / 2 - 1;
    // Integer division truncates toward zero, so a negative v with a remainder needs one less to
    // become a floor. With a = -6 and b = 4, v is -5, the quotient -1 becomes -2 and the result is
    // -8.
    const int q = v / b - (v % b != 0 && v < 0 ? 1 : 0);
    return q * b;
}

// The first wide gap from the top of the chord.
int FindSplitPitch (std::vector<int> pitches, int fallback)
{
    // The vector is taken by value, so sorting leaves the caller's order alone. With fewer than
    // two pitches the loop does not run and the fallback is returned.
    std::sort (pitches.begin(), pitches.end(), std::greater<int>());
    for (std::size_t i = 1; i < pitches.size(); ++i)
    {
        const int gap = pitches[i - 1] - pitches[i];
        // More than an octave splits anywhere, but from the fourth note down a gap of 5 is enough.
        // For 76, 72, 67, 48 the gaps 4 and 5 come too early, then 19 splits at 49, so that 48
        // lies below the split and 67 above it.
        if (gap > 12 || (i >= 3 && gap >= 5))
            return pitches[i] + 1;
    }
    return fallback;
}

// The head's clock plus its duration.
int CTrkBarEditing::EndClockOf (const CBarItem& head)
{
    // The duration may be fractional and is rounded to the nearest whole clock. The callers
    // compare ends for equality, so they should all take them from here.
    return head.m_clock + static_cast<int> (std::lround (GetHeadDuration (head)));
}

// A note starting at the clock decides; overlapping notes take the span.
bool CTrkBarEditing::IsSpanFree (TItemSV sv, int clock, int length)
{
    const int end = clock + length;
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetNextNote (cursor, sv))
    {
        const int start = cursor->m_clock;
        const int stop = EndClockOf (*cursor);
        // A note with the same start and the same end leaves the span usable, since the new note
        // can join it as a chord; a different end does not.
        if (start == clock)
            return stop == end;
        // Notes that merely touch the span are no conflict: one may stop exactly at clock or start
        // exactly at end.
        if ((start < clock && stop > clock) || (start > clock && start < end))
            return false;
    }
    return true;
}

// Follows the heads of the voice while each starts where the last ended.
bool CTrkBarEditing::FindFirstGap (TItemSV sv, int& clock)
{
    int reached = 0;
    int previous = 0;
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetNextHead (cursor, sv))
    {
        // A head that starts before the last one ended is an overlap. It is reported as a gap too,
        // with the clock of the head before it, so a true result does not always mean empty time.
        if (cursor->m_clock < reached)
        {
            clock = previous;
            return true;
        }
        if (cursor->m_clock > reached)
        {
            clock = reached;
            return true;
        }
        previous = cursor->m_clock;
        reached = EndClockOf (*cursor);
    }
    // The clock is set even when false is returned; it is then the end of the last head, or 0 for
    // a voice without heads.
    clock = reached;
    return reached < m_trkBar.GetFilledLength();
}

// Measure by measure up to the spanner's end measure.
TSpanClocks CTrkBarEditing::GetSpanClocks (CBarItem& item)
{
    const int bar = m_trkBar.GetResolvedBarIndex();
    const TSpan ends = CTrkBarSearch::GetSpan (item);
    const int span = std::max (0, ends.endBar);
    const bool tieType = CTrkBarSearch::AsSpanner (item) != nullptr || item.IsTieType();
    TSpanClocks clocks;
    // A measure is 1024 slots wide, and adding 511 rounds to the nearest clock with halves down.
    // Slot 256 in a bar of length 768 gives 192. This is only a first estimate, which heads at or
    // left of the slot replace.
    clocks.start = (item.m_slot * m_trkBar.GetBarLength() + 511) / 1024;

    int sum = 0;
    int endLength = m_trkBar.GetBarLength();
    for (int k = 0; k <= span; ++k)
    {
        CTrkBar* trkBar = k == 0 ? &m_trkBar : m_trkBar.GetSibling (bar + k);
        if (trkBar == nullptr)
            break;
        endLength = trkBar->GetBarLength();
        // In the end measure, only a head left of or at the end slot gives the end.
        if (k == span)
            clocks.end = -1;
        // True means the walk has settled the end and nothing further has to be read.
        if (WalkSpanMeasure (*trkBar, { item.m_slot, ends.endSlot, span, tieType }, k, sum, clocks))
            return clocks;
        if (k < span)
        {
            // The sum holds the lengths of the measures already passed. The end is moved to that
            // barline as well, so a spanner that runs past the last measure ends there.
            sum += trkBar->GetBarLength();
            clocks.end = sum;
        }
        if (trkBar->IsLastBar())
            break;
    }
    // No head gave an end, so it is estimated from the end slot in the same way as the start, on
    // top of the measures passed.
    if (clocks.end <= 0)
        clocks.end = sum + (ends.endSlot * endLength + 511) / 1024;
    return clocks;
}

// The heads of one measure move the start (in the item's own measure) and
// the end (in its end measure).
bool CTrkBarEditing::WalkSpanMeasure (CTrkBar& trkBar, const TSpanSlots& item, int measure, int sum, TSpanClocks& span)
{
    const int endMeasure = item.span;
    const int slot = item.slot;
    const int endSlot = item.endSlot;
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextAnyHead (cursor))
    {
        if (measure == 0)
        {
            // Heads left of the item push the start to their own end; a head at the very same slot
            // then overrides it with its clock. The early returns rely on the heads coming in slot
            // order.
            if (cursor->m_slot < slot)
            {
                span.start = EndClockOf (*cursor);
            }
            else if (cursor->m_slot == slot)
            {
                span.start = cursor->m_clock;
                // A tie belongs to the head it starts on, so its span is that head's duration and
                // the end slot is not looked at.
                if (item.tieType)
                {
                    span.end = span.start + static_cast<int> (std::lround (GetHeadDuration (*cursor)));
                    return true;
                }
            }
        }
        if (measure == endMeasure)
        {
            if (cursor->m_slot < endSlot)
                span.end = sum + EndClockOf (*cursor);
            else if (cursor->m_slot == endSlot)
                span.end = sum + cursor->m_clock;
            // At or past the end slot no later head can change the end. If the heads run out
            // first, the end stays at the last head's end, or at -1 when there was none.
            if (cursor->m_slot >= endSlot)
                return true;
        }
    }
    return false;
}

// Keeps an id the item has; else the lowest one free among its kind.
int CTrkBarEditing::AssignAlterId (CBarItem& item)
{
    if (item.GetAlterId() != 0)
        return item.GetAlterId();
    const int code = ItemTypeCode (item.m_type);
    // Index 0 stands for items without an id, so it is marked harmlessly and the search below
    // starts at 1. With 1 and 3 in use the item gets 2.
    bool used[MAX_ALTER_ID + 1] = {};
    CBarItem* cursor = nullptr;
    // An item of type code 0 is checked against items of any type, others only against their own
    // type.
    while (m_trkBar.FindNextOfType (cursor, code == 0 ? ANY_ITEM_TYPE : item.m_type))
        if (cursor != &item)
            used[cursor->GetAlterId()] = true;
    for (int id = 1; id <= MAX_ALTER_ID; ++id)
        if (! used[id])
        {
            item.SetAlterId (id);
            return id;
        }
    // All ids are taken; the item is left unchanged.
    return -1;
}

// ---------------------------------------------------------------------------
// Placing a copy of a note.

// The first head parts of the source, spelled here, placed by the voices'
// occupation.
CNote* CTrkBarEditing::PlaceNoteCopy (const CNote& source, int length, int voice)
{
    if (m_trkBar.GetItems() == nullptr || source.m_length < RhythmField::NOTE_FIXED_SIZE)
        return nullptr;
    CTrkBar* const previous = gCurTrkBar;
    m_trkBar.LinkChain();
    const int parts = std::clamp (GetNumHeadParts (source), 0, MAX_COPY_PARTS);
    // The size of a record with just the fixed fields and the kept heads, used when the source has
    // more heads than may be copied.
    const int size = RhythmField::NOTE_FIXED_SIZE + parts * RhythmField::PART_SIZE;
    // A source cut to its first heads leaves its marks behind.
    const int copied = parts == GetNumHeadParts (source) ? source.m_length : size;
    // The buffer is at least a full CNote and zeroed, so the cast below has a whole object behind
    // it even for a short record.
    std::vector<std::uint8_t> work (static_cast<std::size_t> (std::max (copied, static_cast<int> (sizeof (CNote)))), 0);
    std::memcpy (work.data(), source.GetBytes(), static_cast<std::size_t> (copied));
    auto& copy = *reinterpret_cast<CNote*> (work.data());
    copy.m_length = static_cast<std::int16_t> (copied);
    copy.m_numParts = static_cast<std::uint8_t> (parts);
    // The mark bits must go along with the marks, or the shortened record would claim data that is
    // not there.
    if (copied != source.m_length)
        copy.m_valueFlags &= static_cast<std::uint8_t> (~(7 << CRawHead::MARKS_SHIFT));
    SpellCopy (copy);

    bool taken[8] = {};
    // May change voice to that of a rest covering the span, and fills taken with the voices in
    // use. It also links the chains of later measures, hence the relink after it.
    CBarItem* target = FindPlace (source, copy, voice, taken);
    m_trkBar.LinkChain();
    // The requested length is compared with the note the heads will end up in; whatever that note
    // cannot hold has to go on through a tie.
    const bool tied = length > GetHeadDuration (target != nullptr ? *target : static_cast<const CBarItem&> (copy));

    CNote* result = nullptr;
    if (target != nullptr)
    {
        CBarItem* joined = m_trkBar.AddHeadParts (target, copy.GetPart (0), parts);
        if (joined != nullptr)
        {
            joined->UpdateForNotes();
            result = static_cast<CNote*> (joined);
        }
    }
    else
    {
        if (voice < 0)
        {
            // The lowest voice not in use is chosen, and FREE_VOICES itself when they are all
            // occupied.
            voice = FREE_VOICES;
            for (int v = 0; v < FREE_VOICES; ++v)
                if (! taken[v])
                {
                    voice = v;
                    break;
                }
        }
        if (CBarItem* placed = m_trkBar.InsertItem (copy, false))
        {
            placed->SetVoice (voice);
            auto& note = static_cast<CNote&> (*placed);
            // The flag came along with the source's bytes, but the copy is not part of that beam.
            note.SetRhythmFlag (CRawHead::HAS_BEAM, false);
            note.SetStemDir (3, false);
            result = &note;
        }
    }
    if (result != nullptr)
    {
        // Set after the layout, which clears tie bits that have no tie yet
        // and may reorder the heads: the copied heads are found by pitch.
        for (int k = 0; k < result->m_numParts; ++k)
        {
            THeadPart& head = *result->GetPart (k);
            for (int c = 0; c < parts; ++c)
                if (copy.GetPart (c)->m_pitch == head.m_pitch && copy.GetPart (c)->GetStaff() == head.GetStaff())
                    head.SetLinkBits (THeadPart::TIE_OUT, tied);
        }
        result->AddUpdateRect();
    }
    if (previous != nullptr)
        previous->LinkChain();
    return result;
}

// Accidentals from the key's chromatic row, positions from clef and key.
void CTrkBarEditing::SpellCopy (CNote& copy)
{
    int clef = 0;
    int key = 0;
    CTrkBarKeys (m_trkBar).GetClefAndKey (copy.m_slot, 0, clef, key, nullptr);
    // Keeps the index inside the key table.
    key = std::clamp (key, 0, NUM_KEYS - 1);
    const TKeyInfo& row = gKeyTable[key];
    const CTrack* track = m_trkBar.GetTrack();
    for (int k = 0; k < copy.m_numParts; ++k)
    {
        THeadPart& part = *copy.GetPart (k);
        // Adding 120 keeps the remainder from going negative for pitches below the tonic: pitch 60
        // with tonic 62 gives 118 % 12 = 10.
        part.SetAccidental (row.chromaticAcc[(part.m_pitch - row.tonicPitch + 120) % 12]);
        if (track != nullptr && track->IsDrumTrack())
        {
            // The first entry with the pitch decides. A pitch missing from the map keeps the staff
            // position copied from the source.
            for (const TDrumPart& drum : track->m_drumMap)
                if (drum.pitch == part.m_pitch)
                {
                    part.m_sPos = static_cast<std::int8_t> (drum.staffPos);
                    break;
                }
        }
        else
            part.m_sPos = static_cast<std::int8_t> (PitchToScalePos (part.m_pitch, clef, key));
    }
}

// This measure and the following ones until the copy's end is passed.
CBarItem* CTrkBarEditing::FindPlace (const CNote& source, const CNote& copy, int& voice, bool taken[8])
{
    // The filter takes the voice as it was passed in; a later change to voice does not affect the
    // walk.
    const TItemSV filter { copy.GetStaff(), voice };
    const int at = copy.m_clock;
    int end = copy.m_clock + static_cast<int> (std::lround (GetHeadDuration (copy)));
    const int first = m_trkBar.GetResolvedBarIndex();
    for (CTrkBar* trkBar = &m_trkBar; trkBar != nullptr && trkBar->GetItems() != nullptr && end > 0;
         trkBar = trkBar->IsLastBar() ? nullptr : trkBar->GetSibling (trkBar->GetResolvedBarIndex() + 1))
    {
        trkBar->LinkChain();
        const bool here = trkBar->GetResolvedBarIndex() == first;
        CBarItem* head = nullptr;
        while (trkBar->GetNextHeadOrRaw (head, filter))
        {
            // The source may stand in this same measure and must not block its own copy.
            if (head == &source)
                continue;
            const int start = head->m_clock;
            const int stop = TiedEndClock (*trkBar, *head);
            if (head->IsRest())
            {
                // A rest that spans the whole copy offers its voice, and the search ends without a
                // chord to join. Only the copy's own measure counts here.
                if (here && start <= at && stop >= end)
                {
                    voice = head->GetVoice();
                    return nullptr;
                }
                continue;
            }
            if (! head->IsNote())
                continue;
            // A note counts when it sounds at the copy's start or when it covers the copy's end.
            // In later measures only the second test applies, as the start lies behind.
            const bool overlaps = (here && start <= at && at < stop) || (start < end && end <= stop);
            if (! overlaps)
                continue;
            taken[head->GetVoice() & 7] = true;
            // Joining needs the same start, and a note that lasts at least as long or has the same
            // note value.
            if (here && start == at && (stop >= end || AsRawHead (*head).GetValueIndex() == copy.GetValueIndex()))
                return head;
        }
        if (trkBar->IsLastBar())
            break;
        // Moves the end into the next measure's count: a copy at 768 lasting 512 ends at 1280,
        // which is 256 after a barline at 1024. The loop stops once nothing is left.
        end -= trkBar->GetBarLength();
    }
    return nullptr;
}

// The latest end among the note's tied heads, or its own end.
int CTrkBarEditing::TiedEndClock (CTrkBar& trkBar, CBarItem& head)
{
    int stop = EndClockOf (head);
    if (! head.IsNote())
        return stop;
    const auto& note = static_cast<const CRawNote&> (head);
    for (int k = 0; k < note.m_numParts; ++k)
        if (const THeadPart* part = note.GetPart (k); part != nullptr && (part->m_links & THeadPart::TIE_OUT) != 0)
        {
            stop = std::max (stop, head.m_clock + CTrkBarSearch (trkBar).GetTiedEndClock (head, k, false));
            // Makes this measure current again, so the caller's walk over its heads can go on
            // after the search.
            trkBar.LinkChain();
        }
    return stop;
}

// ---------------------------------------------------------------------------
// Deleting a span of time.

// Measure by measure from fromClock, each touched track-bar saved first.
void CTrkBarEditing::DeleteHeadsInRange (CScoreTask& task, int track, int fromClock, int length, TItemSV sv)
{
    CTrkBar* const previous = gCurTrkBar;
    int from = fromClock;
    int end = fromClock + length;
    CTrkBar* trkBar = &m_trkBar;
    while (trkBar != nullptr && trkBar->GetItems() != nullptr)
    {
        trkBar->LinkChain();
        CBarItem* head = nullptr;
        while (trkBar->GetNextHead (head, sv))
        {
            // Only the start of a head matters: one that begins earlier and sounds into the range
            // stays.
            if (head->m_clock < from || head->m_clock >= end)
                continue;
            // The beam loses a member and has to be laid out again.
            if (AsRawHead (*head).HasFlag (CRawHead::HAS_BEAM))
                if (CBarItem* beam = CTrkBarSearch (*trkBar).FindBeam (*head))
                    beam->SetNeedsUpdate (true);
            if (head->IsNote())
            {
                auto& note = static_cast<CRawNote&> (*head);
                for (int k = 0; k < note.m_numParts; ++k)
                {
                    const THeadPart* part = note.GetPart (k);
                    if (part == nullptr)
                        continue;
                    if ((part->m_links & THeadPart::TIE_IN) != 0)
                        if (CBarItem* tie = CTrkBarSearch (*trkBar).FindTieTo (*head, k))
                        {
                            // The tie into this head can begin in another measure, so the
                            // track-bar where the search found it is saved before the tie is
                            // changed.
                            if (gFoundTrkBar != nullptr)
                                task.SaveTrkBar (*gFoundTrkBar);
                            tie->MarkDeleted();
                        }
                    if ((part->m_links & THeadPart::TIE_OUT) != 0)
                        if (CBarItem* tie = CTrkBarSearch (*trkBar).FindTieFrom (*head, k, false))
                            tie->MarkDeleted();
                }
            }
            // The searches above may have left another chain current; the walk needs this one.
            trkBar->LinkChain();
            head->MarkDeleted();
        }
        // Heads and ties are only marked during the walk, and the marks are processed once it is
        // over.
        trkBar->UpdateMarkedItems (0);
        if (trkBar->IsLastBar())
            break;
        // From 512 over 1024 clocks with bars of 768, end goes from 1536 to 768 and then to 0: the
        // rest of the first measure and the whole second one are cleared.
        end -= trkBar->GetBarLength();
        if (end < 1)
            break;
        const int next = trkBar->GetResolvedBarIndex() + 1;
        // The next measure is saved before it is touched. The starting one is not saved here, so
        // that is up to the caller.
        task.SaveTrkBar (track, next);
        trkBar = trkBar->GetSibling (next);
        from = 0;
    }
    if (previous != nullptr)
        previous->LinkChain();
}

// ---------------------------------------------------------------------------
// Repaint and the buffer conveniences.

// Every live item measured off-screen and queued.
void CTrkBarEditing::RepaintItems()
{
    if (m_trkBar.GetItems() == nullptr)
        return;
    CTrkBar* const previous = gCurTrkBar;
    // Stays in force until the method returns, so it covers the whole walk below.
    CMeasureGraphics::Scope measuring;
    m_trkBar.LinkChain();
    if (gArtist != nullptr)
        gArtist->SetMusicFont (-1, -1);
    CBarItem* cursor = nullptr;
    while (m_trkBar.FindNextOfType (cursor, ANY_ITEM_TYPE))
        cursor->AddUpdateRect();
    if (previous != nullptr)
        previous->LinkChain();
}

// Room opened at the clock, the record copied in.
CBarItem* CTrkBarEditing::InsertRecordAtClock (int clock, const CBarItem& record)
{
    CItemArray* items = m_trkBar.GetItems();
    if (items == nullptr || record.m_length < static_cast<int> (sizeof (CBarItem)))
        return nullptr;
    CBarItem* room = items->InsertSpace (std::max (clock, 0), record.m_length, false);
    if (room == nullptr)
        return nullptr;
    // The record's own clock is copied along, so the clock argument only picks the place and
    // should agree with it.
    std::memcpy (room->GetBytes(), record.GetBytes(), static_cast<std::size_t> (record.m_length));
    return room;
}

// The clock raised to 0, then inserted by it.
CBarItem* CTrkBarEditing::InsertItemAtClock (CBarItem& item)
{
    if (item.m_clock < 0)
        item.m_clock = 0;
    CItemArray* items = m_trkBar.GetItems();
    return items != nullptr ? items->InsertItemByClock (item) : nullptr;
}

// A zeroed room at the clock.
CBarItem* CTrkBarEditing::InsertSpaceAtClock (int clock, int size)
{
    CItemArray* items = m_trkBar.GetItems();
    return items != nullptr ? items->InsertSpace (std::max (clock, 0), size, false) : nullptr;
}

// The buffer's own resize.
CBarItem* CTrkBarEditing::ResizeItemBy (CBarItem* item, int delta)
{
    CItemArray* items = m_trkBar.GetItems();
    // Null comes back when there is no buffer or no item.
    return items != nullptr && item != nullptr ? items->ResizeItem (item, delta) : nullptr;
}

// The target's buffer made when missing, then filled with a copy.
void CTrkBarEditing::CopyItemsTo (CTrkBar& target)
{
    const CItemArray* items = m_trkBar.GetItems();
    // Without a buffer here the target keeps what it has; it is not emptied.
    if (items == nullptr)
        return;
    target.m_pItems = items->CopyInto (target.GetItems());
}

// The pointer cleared, the buffer freed only on request.
void CTrkBarEditing::ReleaseItems (bool release)
{
    // Freeing has to come before the pointer is cleared. Without release, someone else must
    // already hold the buffer, or it is lost.
    if (release)
        COwnedItems::Free (m_trkBar);
    m_trkBar.m_pItems = nullptr;
}

// Only the pointers change hands.
void CTrkBarEditing::SwapItemBuffers (CTrkBar& other)
{
    // Either pointer may be null. The current chain is not relinked here.
    CItemArray* mine = m_trkBar.GetItems();
    m_trkBar.m_pItems = other.GetItems();
    other.m_pItems = mine;
}

// The measure's own answer.
int CTrkBarEditing::GetPickupGap() const
{
    const CBar* bar = m_trkBar.GetBar();
    return bar != nullptr ? bar->GetPickupGap() : 0;
}

// The measure's meter record.
void CTrkBarEditing::GetMeter (TMeter& out) const
{
    // Without a measure, out is left untouched, so the caller should fill it beforehand.
    if (const CBar* bar = m_trkBar.GetBar())
        out = bar->m_meter;
}

// The measure against its system's first measure.
bool CTrkBarEditing::IsFirstInSystem() const
{
    const CLine* line = m_trkBar.GetLine();
    return line != nullptr && line->m_firstBar == m_trkBar.GetResolvedBarIndex();
}
