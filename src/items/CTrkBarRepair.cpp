#include "items/CTrkBarRepair.h"

#include "items/CTie.h"
#include "items/CTieType.h"
#include "items/CTuplet.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CScore.h"
#include "model/score/SelectionLinks.h"
#include "notation/CNote.h"
#include "music/PitchTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // The head types of the filled slash and of its stemless twin, and the
    // open ones they replace.
    constexpr int FILLED_SLASH = 2;
    constexpr int FILLED_SLASH_NO_STEM = 6;
    constexpr int OPEN_SLASH_NO_STEM = 7;
    constexpr int SLASH_HEAD = 2;
    constexpr int SLASH_HEAD_NO_STEM = 3;
    // The staff/voice code of the marked-item pass.
    constexpr int SV_CODE_STAFF_SHIFT = 3;
    constexpr int SV_CODE_VOICE_MASK = 7;

    // The staff/voice of an item as a filter.
    TItemSV FilterOf (const CBarItem& item)
    {
        return TItemSV { item.GetStaff(), item.GetVoice() };
    }

    // The record view of bytes holding one record.
    CBarItem& RecordOf (std::vector<std::uint8_t>& bytes, std::size_t offset = 0)
    {
        return *reinterpret_cast<CBarItem*> (bytes.data() + offset);
    }

    // A copy of a record's bytes.
    std::vector<std::uint8_t> CopyOf (const CBarItem& item)
    {
        return std::vector<std::uint8_t> (item.GetBytes(), item.GetBytes() + item.m_length);
    }

    // Gives a head part a head type, keeping bits 0-1 of its first byte.
    void SetHeadType (THeadPart& part, int type)
    {
        part.m_flags = static_cast<std::uint8_t> ((part.m_flags & 3) | (type << THeadPart::HEAD_TYPE_SHIFT));
    }

    // The bar span of a spanner, never below 0.
    int SpanOf (const CBarItem& item)
    {
        return std::max (0, item.GetBarSpan());
    }

    // The next measure's track-bar, or null at the end of the score.
    CTrkBar* NextOf (const CTrkBar& trkBar)
    {
        if (trkBar.IsLastBar())
            return nullptr;
        CTrkBar* next = trkBar.GetSibling (trkBar.GetResolvedBarIndex() + 1);
        return next != nullptr && next->GetItems() != nullptr ? next : nullptr;
    }
}

// ---------------------------------------------------------------------------
// Fitting notes and rests to their measures.

// The longest value first; the dots by how much of the clocks it leaves.
CTrkBarRepair::TFitValue CTrkBarRepair::LongestValueWithin (int clocks)
{
    for (int index = 0; index < NUM_NOTE_VALUES; ++index)
    {
        const int duration = gNoteDurations[index];
        if (duration > clocks)
            continue;
        if (clocks == duration || 2 * clocks < 3 * duration)
            return { index, 0 };
        // One dot while clocks - 1.5 x duration stays below a quarter of it.
        if (4 * clocks < 7 * duration)
            return { index, 1 };
        return { index, 2 };
    }
    return { NUM_NOTE_VALUES - 1, 0 };
}

// The value, the dots, and the filled slash of short slash notes.
void CTrkBarRepair::SetFitValue (CBarItem& head, const TFitValue& value)
{
    auto& h = AsRawHead (head);
    h.SetValueIndex (value.index);
    h.SetNumDots (value.dots);
    if (! head.IsNote() || ! h.HasFlag (CRawHead::RHYTHMIC) || value.index < QUARTER_NOTE_INDEX)
        return;
    auto& note = static_cast<CRawNote&> (head);
    for (int k = 0; k < note.m_numParts; ++k)
        if (THeadPart* part = note.GetPart (k))
            SetHeadType (*part, part->GetHeadType() == OPEN_SLASH_NO_STEM ? FILLED_SLASH_NO_STEM : FILLED_SLASH);
}

// Carried measure by measure, each measure's length taken off its clock.
CBarItem* CTrkBarRepair::CarryToMeasure (CTrkBar*& trkBar, CBarItem* item)
{
    std::vector<std::uint8_t> copy = CopyOf (*item);
    item->m_flags |= BAR_ITEM_DELETED;
    int clock = item->m_clock;
    CTrkBar* target = trkBar;
    while (clock >= target->GetBarLength())
    {
        clock -= target->GetBarLength();
        target = NextOf (*target);
        if (target == nullptr)
            return nullptr;
    }
    CBarItem& record = RecordOf (copy);
    record.m_clock = static_cast<std::int16_t> (clock);
    // The slot of the old measure means nothing in the new one.
    record.m_slot = static_cast<std::int16_t> (target->ClockToSlot (clock));
    record.m_flags &= static_cast<std::uint8_t> (~BAR_ITEM_DELETED);
    trkBar = target;
    target->LinkChain();
    return target->InsertItem (record, false);
}

// Measure by measure until the item fits in the one it lies in.
bool CTrkBarRepair::FitItemToBar (CBarItem* item)
{
    CTrkBar* trkBar = &m_trkBar;
    if (item == nullptr || ! item->IsNoteOrRest() || trkBar->GetItems() == nullptr)
        return false;
    trkBar->LinkChain();
    if (item->m_clock >= trkBar->GetBarLength())
    {
        item = CarryToMeasure (trkBar, item);
        if (item == nullptr)
            return false;
    }
    while (item->m_clock + std::lround (GetHeadDuration (*item)) > trkBar->GetBarLength())
    {
        CTrkBar* next = NextOf (*trkBar);
        if (next == nullptr)
            return false;
        item = SplitAtBarLine (*trkBar, *next, item);
        if (item == nullptr)
            return false;
        trkBar = next;
        trkBar->LinkChain();
    }
    trkBar->RecalcClocks (nullptr, nullptr);
    return true;
}

// The part in this measure keeps the value that fills it and is tied on;
// the rest goes to clock 0 of the next measure with the ties it had.
CBarItem* CTrkBarRepair::SplitAtBarLine (CTrkBar& trkBar, CTrkBar& next, CBarItem* item)
{
    trkBar.LinkChain();
    const TItemSV sv = FilterOf (*item);
    const bool isNote = item->IsNote();
    const int duration = static_cast<int> (std::lround (GetHeadDuration (*item)));
    const int within = trkBar.GetBarLength() - item->m_clock;
    const int remaining = duration - within;

    std::vector<std::uint8_t> carriedTies;
    std::vector<bool> hadTie;
    std::vector<int> playLengths;
    if (isNote)
    {
        hadTie = TakeTiesAside (trkBar, *item, carriedTies);
        const auto& note = static_cast<const CRawNote&> (*item);
        for (int k = 0; k < note.m_numParts; ++k)
            playLengths.push_back (note.GetPart (k) != nullptr ? note.GetPart (k)->m_clocks : 0);
    }
    SetFitValue (*item, LongestValueWithin (within));

    std::vector<std::uint8_t> newTies;
    if (isNote)
    {
        auto& note = static_cast<CNote&> (*item);
        if (! CTie::CreateTiesForNote (note, false, 0, 1, newTies, false))
            return nullptr;
        for (int k = 0; k < note.m_numParts; ++k)
            if (THeadPart* part = note.GetPart (k))
            {
                part->m_clocks = static_cast<std::uint16_t> (within);
                part->SetLinkBits (THeadPart::TIE_OUT, true);
            }
        for (std::size_t at = 0; at + sizeof (CBarItem) <= newTies.size(); at += RecordOf (newTies, at).m_length)
        {
            CBarItem& tie = RecordOf (newTies, at);
            if (tie.m_length < static_cast<int> (sizeof (CBarItem)))
                return nullptr;
            tie.SetBarSpan (1);
            tie.SetEndSlot (0);
            const std::uint8_t kept = BAR_ITEM_MARKED | BAR_ITEM_SELECTED;
            tie.m_flags = static_cast<std::uint8_t> ((tie.m_flags & ~kept) | (item->m_flags & kept));
        }
    }

    // The rest of the item, at the start of the next measure.
    std::vector<std::uint8_t> rest = CopyOf (*item);
    CBarItem& continuation = RecordOf (rest);
    continuation.m_clock = 0;
    continuation.m_slot = -1;
    AsRawHead (continuation).SetRhythmFlag (CRawHead::HAS_BEAM, false);
    SetFitValue (continuation, LongestValueWithin (remaining));
    if (isNote)
    {
        auto& note = static_cast<CRawNote&> (continuation);
        for (int k = 0; k < note.m_numParts; ++k)
            if (THeadPart* part = note.GetPart (k))
            {
                part->m_clocks = static_cast<std::uint16_t> (std::max (0, playLengths[static_cast<std::size_t> (k)] - within));
                part->SetLinkBits (THeadPart::TIE_IN, true);
                // Only the heads whose tie is carried along are tied on.
                part->SetLinkBits (THeadPart::TIE_OUT, hadTie[static_cast<std::size_t> (k)]);
                part->SetAccBits (THeadPart::SHOW_ACC, false);
            }
    }
    next.LinkChain();
    CBarItem* placed = next.InsertItem (continuation, false);
    if (placed == nullptr)
        return nullptr;
    placed->UpdateForNotes();
    next.RecalcClocks (nullptr, nullptr);

    // The new ties start in this measure (the item may move behind them).
    trkBar.LinkChain();
    for (std::size_t at = 0; at + sizeof (CBarItem) <= newTies.size(); at += RecordOf (newTies, at).m_length)
        if (trkBar.InsertItem (RecordOf (newTies, at), false) == nullptr)
            return nullptr;
    if (! PlaceCarriedTies (next, carriedTies, remaining))
        return nullptr;

    // The continuation is the head of the filter that still has slot -1.
    CBarItem* found = nullptr;
    CBarItem* cursor = nullptr;
    while (next.GetNextHead (cursor, sv))
        if (cursor->m_slot == -1)
        {
            cursor->m_slot = 0;
            if (found == nullptr)
                found = cursor;
        }
    AlignNotes (trkBar, sv);
    return found;
}

// Each tied head's tie, kept aside; untied heads lose the bit.
std::vector<bool> CTrkBarRepair::TakeTiesAside (CTrkBar& trkBar, CBarItem& item, std::vector<std::uint8_t>& ties)
{
    auto& note = static_cast<CRawNote&> (item);
    std::vector<bool> tied (note.m_numParts, false);
    for (int k = 0; k < note.m_numParts; ++k)
    {
        THeadPart* part = note.GetPart (k);
        if (part == nullptr || (part->m_links & THeadPart::TIE_OUT) == 0)
            continue;
        if (CBarItem* tie = CTrkBarSearch (trkBar).FindTieFrom (item, k, false))
        {
            const std::vector<std::uint8_t> bytes = CopyOf (*tie);
            ties.insert (ties.end(), bytes.begin(), bytes.end());
            tie->m_flags |= BAR_ITEM_DELETED;
            tied[static_cast<std::size_t> (k)] = true;
        }
        else
            part->SetLinkBits (THeadPart::TIE_OUT, false);
    }
    return tied;
}

// Slot 0 to the end of the carried rest, in the rest's own measure.
bool CTrkBarRepair::PlaceCarriedTies (CTrkBar& next, std::vector<std::uint8_t>& ties, int restClocks)
{
    next.LinkChain();
    const int endSlot = next.ClockToSlot (restClocks);
    for (std::size_t at = 0; at + sizeof (CBarItem) <= ties.size(); at += RecordOf (ties, at).m_length)
    {
        CBarItem& tie = RecordOf (ties, at);
        if (tie.m_length < static_cast<int> (sizeof (CBarItem)))
            return false;
        tie.m_flags &= static_cast<std::uint8_t> (~BAR_ITEM_DELETED);
        tie.m_clock = 0;
        tie.m_slot = 0;
        tie.SetBarSpan (0);
        tie.SetEndSlot (endSlot);
        if (next.InsertItem (tie, false) == nullptr)
            return false;
    }
    return true;
}

// Ties placed again; selected heads back in the selection.
void CTrkBarRepair::AlignNotes (CTrkBar& trkBar, TItemSV sv)
{
    trkBar.LinkChain();
    CScore* score = trkBar.GetScore();
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextNote (cursor, sv))
    {
        auto& note = static_cast<CNote&> (*cursor);
        note.AlignTies (trkBar.GetResolvedTrackIndex(), false);
        if (score == nullptr || gSelectionLinks.selectItem == nullptr)
            continue;
        for (int k = 0; k < note.m_numParts; ++k)
            if (const THeadPart* part = note.GetPart (k); part != nullptr && part->IsSelected())
                gSelectionLinks.selectItem (*score, note, k, trkBar);
    }
}

// ---------------------------------------------------------------------------
// Tuplets.

// The code's staff and voice.
void CTrkBarRepair::RefitMarkedTuplets (CTrkBar& trkBar, int svCode, int setting)
{
    CTrkBarRepair (trkBar).RefitTuplet (TItemSV { (svCode >> SV_CODE_STAFF_SHIFT) & 7, svCode & SV_CODE_VOICE_MASK },
                                        setting);
}

// The tuplets' ranges first; then each marked tuplet, found again after the
// one before it sorted the buffer.
void CTrkBarRepair::RefitTuplet (TItemSV sv, int)
{
    if (m_trkBar.GetItems() == nullptr)
        return;
    m_trkBar.LinkChain();
    struct TRange
    {
        const CTuplet* tuplet;
        int endSlot;
        bool graceTuplet;
    };
    std::vector<TRange> ranges;
    int marked = 0;
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetNextItemOfType (cursor, TUPLET_OBJ, sv))
        if (cursor->m_length >= CTuplet::RECORD_LENGTH)
        {
            const auto* tuplet = static_cast<const CTuplet*> (cursor);
            const int endSlot = cursor->GetEndSlot();
            ranges.push_back ({ tuplet, endSlot, tuplet->GroupsGraceNotes (m_trkBar, endSlot) });
            marked += cursor->NeedsUpdate() ? 1 : 0;
        }

    CBarItem* head = nullptr;
    while (m_trkBar.GetNextHead (head, sv))
    {
        auto& h = AsRawHead (*head);
        if (h.HasFlag (CRawHead::HAS_BEAM))
            continue;
        const bool covered = std::any_of (ranges.begin(), ranges.end(), [&] (const TRange& r) {
            return r.tuplet->IsMember (*head, r.endSlot, r.graceTuplet);
        });
        if (! covered)
        {
            h.m_tupletTop = h.m_tupletBot = 0;
            h.SetRhythmFlag (CRawHead::HAS_TUPLET, false);
        }
    }

    for (int n = 0; n < marked; ++n)
    {
        CTuplet* tuplet = nullptr;
        cursor = nullptr;
        while (tuplet == nullptr && m_trkBar.GetNextItemOfType (cursor, TUPLET_OBJ, sv))
            if (cursor->m_length >= CTuplet::RECORD_LENGTH && cursor->NeedsUpdate())
                tuplet = static_cast<CTuplet*> (cursor);
        if (tuplet == nullptr)
            break;
        tuplet->SetNeedsUpdate (false);
        tuplet->m_flags |= BAR_ITEM_DELETED;
        int end = tuplet->m_endSlot;
        if (tuplet->m_endBar > 0)
        {
            end += 1024;
            tuplet->m_endBar = 0;
        }
        bool first = true;
        const bool graceTuplet = tuplet->GroupsGraceNotes (m_trkBar, end);
        head = nullptr;
        while (m_trkBar.GetNextHead (head, sv))
        {
            if (! tuplet->IsMember (*head, end, graceTuplet))
                continue;
            tuplet->m_flags &= static_cast<std::uint8_t> (~BAR_ITEM_DELETED);
            auto& h = AsRawHead (*head);
            h.SetRhythmFlag (CRawHead::HAS_TUPLET, true);
            h.m_tupletTop = tuplet->m_tupletTop;
            h.m_tupletBot = tuplet->m_tupletBot;
            if (first)
            {
                tuplet->m_slot = head->m_slot;
                first = false;
            }
            tuplet->m_endSlot = head->m_slot;
        }
        if (tuplet->IsMarkedDeleted())
            continue;
        // Fitted on its side before its members' clocks are recomputed,
        // which sorts the buffer.
        tuplet->FitToNotes (CTuplet::KEEP_SIDE);
        tuplet->UpdateMembers (m_trkBar);
    }
}

// ---------------------------------------------------------------------------
// Slash notation and spanner links.

// By the item's kind: the head at its position with the out bit, or a note
// on its start staff linked out to it.
bool CTrkBarRepair::StartsSpanner (const CBarItem& note, const CBarItem& item)
{
    const auto& spanner = static_cast<const CTieType&> (item);
    const auto& n = static_cast<const CRawNote&> (note);
    const int staff = spanner.GetStartStaffBits();
    const bool bySlide = item.m_type == BEND_OBJ && CTieType::IsSlideBend (item);
    if (item.IsTie() || item.m_type == GLISSANDO_OBJ || bySlide)
    {
        std::uint8_t bit = THeadPart::TIE_OUT;
        if (item.m_type == GLISSANDO_OBJ)
            bit = THeadPart::GLISS_OUT;
        for (int k = 0; k < n.m_numParts; ++k)
        {
            const THeadPart* part = n.GetPart (k);
            if (part == nullptr || part->m_sPos != spanner.m_startSPos || part->GetStaff() != staff)
                continue;
            if (bySlide ? n.HasLink (CRawNote::BEND_OUT) : (part->m_links & bit) != 0)
                return true;
        }
        return false;
    }
    if (! HeadIsOnStaff (note, staff))
        return false;
    if (item.IsSlur())
        return n.HasLink (CRawNote::SLUR_OUT);
    if (item.m_type == BEND_OBJ)
        return n.HasLink (CRawNote::BEND_OUT);
    return true;
}

// The notes of the item's filter at its slot.
CBarItem* CTrkBarRepair::FindStartNote (CTrkBar& trkBar, const CBarItem& item, int& part)
{
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextNote (cursor, FilterOf (item)))
    {
        if (cursor->m_slot != item.m_slot || ! StartsSpanner (*cursor, item))
            continue;
        part = 0;
        const auto& note = static_cast<const CRawNote&> (*cursor);
        const auto& spanner = static_cast<const CTieType&> (item);
        for (int k = 0; k < note.m_numParts; ++k)
            if (const THeadPart* p = note.GetPart (k); p != nullptr && p->m_sPos == spanner.m_startSPos)
            {
                part = k;
                break;
            }
        return cursor;
    }
    return nullptr;
}

// Each spanner's start note decides whether it is drawn for slash notation.
void CTrkBarRepair::RepairSlashNotes()
{
    if (m_trkBar.GetItems() == nullptr)
        return;
    m_trkBar.LinkChain();
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetNextAnyHead (cursor))
        if (AsRawHead (*cursor).HasFlag (CRawHead::HAS_BEAM))
            if (CBarItem* beam = CTrkBarSearch (m_trkBar).FindBeam (*cursor))
                beam->SetNeedsUpdate (true);

    const int bar = m_trkBar.GetResolvedBarIndex();
    CTrkBar* before = bar > 0 ? m_trkBar.GetSibling (bar - 1) : nullptr;
    cursor = nullptr;
    while (m_trkBar.FindNextOfType (cursor, ANY_ITEM_TYPE))
    {
        if (! cursor->IsTieType() || cursor->m_length < CTieType::BLOCK_END)
            continue;
        int part = 0;
        CTrkBar* where = &m_trkBar;
        CBarItem* note = FindStartNote (m_trkBar, *cursor, part);
        if (note == nullptr && before != nullptr && before->GetItems() != nullptr)
        {
            where = before;
            note = FindStartNote (*before, *cursor, part);
        }
        if (note == nullptr)
            continue;
        gFoundTrkBar = where;
        auto& spanner = static_cast<CTieType&> (*cursor);
        spanner.m_flags &= static_cast<std::uint8_t> (~BAR_ITEM_HIDDEN);
        const auto& n = static_cast<const CRawNote&> (*note);
        const THeadPart* head = n.GetPart (part);
        const int type = head != nullptr ? head->GetHeadType() : 0;
        const bool slash = n.HasFlag (CRawHead::RHYTHMIC) && (type == SLASH_HEAD || type == SLASH_HEAD_NO_STEM);
        spanner.SetIsRhythmic (slash);
        if (slash && ! spanner.IsAbove())
            spanner.Flip (false);
        if (spanner.IsTie() && n.HasFlag (CRawHead::RHYTHMIC) && part != 0)
            spanner.m_flags |= BAR_ITEM_HIDDEN;
    }
    m_trkBar.UpdateMarkedItems (1);
}

// Start at the slot here, end at the end slot in the end measure.
void CTrkBarRepair::RelinkSpanners()
{
    if (m_trkBar.GetItems() == nullptr)
        return;
    const int bar = m_trkBar.GetResolvedBarIndex();
    CBarItem* cursor = nullptr;
    while (m_trkBar.FindNextOfType (cursor, ANY_ITEM_TYPE))
    {
        if (! cursor->IsTieType())
            continue;
        const TItemSV sv = FilterOf (*cursor);
        // The start note carries the item's out bit, the end note its in bit.
        if (CBarItem* start = CTrkBarSearch (m_trkBar).FindHeadAtSlot (sv, cursor->m_slot, 0, false))
            cursor->SetNoteLinkOut (*start, true, WHOLE_ITEM_PART);
        const int span = SpanOf (*cursor);
        CTrkBar* endBar = span == 0 ? &m_trkBar : m_trkBar.GetSibling (bar + span);
        if (endBar == nullptr || endBar->GetItems() == nullptr)
            continue;
        if (CBarItem* end = CTrkBarSearch (*endBar).FindHeadAtSlot (sv, cursor->GetEndSlot(), 0, false))
            cursor->SetNoteLinkIn (*end, true, WHOLE_ITEM_PART);
    }
}

// ---------------------------------------------------------------------------
// Record sizes.

// Natural lengths, empty notes, hairpin ends.
void CTrkBarRepair::RepairItemSizes()
{
    CItemArray* items = m_trkBar.GetItems();
    if (items == nullptr)
        return;
    m_trkBar.LinkChain();
    CBarItem* cursor = items->GetFirstRecord();
    while (cursor != nullptr && cursor->m_type != EOB_OBJ)
    {
        if (! cursor->IsMarkedDeleted())
        {
            const int delta = cursor->GetSize() - cursor->m_length;
            if (delta != 0)
            {
                cursor = items->ResizeItem (cursor, delta);
                if (cursor == nullptr)
                    return;
            }
            if ((cursor->IsNote() || cursor->m_type == RAWNOTE_OBJ) && GetNumHeadParts (*cursor) == 0)
                cursor->m_flags |= BAR_ITEM_DELETED;
            else if (cursor->IsHairpin())
                RepairHairpin (*cursor);
        }
        cursor = items->GetRecordAfter (cursor);
    }
}

// A hairpin whose end lies past the last measure ends in it, at slot 1023.
// Its fields are read by position: the hairpin's class may not be there.
void CTrkBarRepair::RepairHairpin (CBarItem& hairpin)
{
    const int span = hairpin.GetRecordInt16 (HairpinField::BAR_SPAN);
    if (hairpin.GetRecordInt16 (HairpinField::END_SLOT) == hairpin.m_slot && span == 0)
        return;
    const CScore* score = m_trkBar.GetScore();
    if (score == nullptr)
        return;
    const int bar = m_trkBar.GetResolvedBarIndex();
    const int last = score->GetNumBars() - 1;
    if (bar + span > last)
    {
        hairpin.SetRecordInt16 (HairpinField::BAR_SPAN, std::max (0, last - bar));
        hairpin.SetRecordInt16 (HairpinField::END_SLOT, MAX_SLOT);
    }
}
