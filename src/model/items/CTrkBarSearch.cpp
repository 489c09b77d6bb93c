#include "model/items/CTrkBarSearch.h"

#include "items/CTieType.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/NoteCodeLinks.h"
#include "model/items/CurrentChain.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "model/score/CScore.h"
#include "notation/CBeam.h"
#include "notation/CRawNote.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

CTrkBar* gFoundTrkBar = nullptr;

// No search has found anything.
void ResetTrkBarSearchGlobals()
{
    gFoundTrkBar = nullptr;
}

namespace
{
    // Whether an item stands on exactly a staff and, unless -1, a voice.
    bool OnExactly (const CBarItem& item, TItemSV filter)
    {
        return item.GetStaff() == filter.staff && (filter.voice == -1 || item.GetVoice() == filter.voice);
    }

}

// Shifted right, or the first head right of a stem that does not point up.
bool CTrkBarSearch::IsDrawnRight (const CBarItem& item)
{
    if (item.m_type != NOTE_OBJ)
        return false;
    const auto& note = static_cast<const CRawNote&> (item);
    const THeadPart* part = note.GetPart (0);
    return note.HasNoteFlag (CRawNote::SHIFT_RIGHT) || (part != nullptr && part->GetHOffset() == 1 && ! note.StemIsUp());
}

// One music-font size of the track's staff in note-area positions.
int CTrkBarSearch::GetRightShift() const
{
    const int width = gChainView.bars.empty() ? 0 : gChainView.bars[0].width;
    const CStaff* staff = m_trkBar.GetStaff();
    if (staff == nullptr || width <= 0)
        return 0;
    const int size = static_cast<int> (staff->GetFontSize (0));
    return (size * 1024 + width / 2 - 1) / width;
}

// An item at a clock.
CBarItem* CTrkBarSearch::FindItemAtClock (TItemSV filter, TItemType type, int clock)
{
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetItems() != nullptr && m_trkBar.GetNextItemOfType (cursor, type, filter))
        if (cursor->m_clock == clock)
            return cursor;
    return nullptr;
}

// A head at a clock.
CBarItem* CTrkBarSearch::FindHeadAtClock (TItemSV filter, int clock, bool grace)
{
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetItems() != nullptr && m_trkBar.GetNextAnyHead (cursor))
        if (OnExactly (*cursor, filter) && IsGraceHead (*cursor) == grace && cursor->m_clock == clock)
            return cursor;
    return nullptr;
}

// An item near a slot.
CBarItem* CTrkBarSearch::FindItemNearSlot (TItemSV filter, int slot, int tolerance, TItemType type)
{
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetItems() != nullptr && m_trkBar.GetNextItemOfType (cursor, type, filter))
        if (cursor->m_slot >= slot - tolerance / 2 && cursor->m_slot <= slot + 3 * tolerance / 2)
            return cursor;
    return nullptr;
}

// A head at a slot, within the window.
CBarItem* CTrkBarSearch::FindHeadAtSlot (TItemSV filter, int slot, int tolerance, bool notesOnly)
{
    const int low = slot - tolerance / 2;
    const int high = slot + 2 * tolerance;
    const int shift = GetRightShift();
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetItems() != nullptr && m_trkBar.GetNextAnyHead (cursor))
    {
        if (! OnExactly (*cursor, filter) || (notesOnly && cursor->m_type != NOTE_OBJ))
            continue;
        const int s = cursor->m_slot;
        if (s >= low && s <= high)
            return cursor;
        if (shift > 0 && IsDrawnRight (*cursor) && s + shift >= low && s + shift <= high)
            return cursor;
    }
    return nullptr;
}

// The head nearest to a slot.
CBarItem* CTrkBarSearch::FindNearestHead (TItemSV filter, int slot, bool notesOnly)
{
    CBarItem* best = nullptr;
    int bestDistance = INT_MAX;
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetItems() != nullptr && m_trkBar.GetNextHead (cursor, filter))
    {
        if (notesOnly && cursor->m_type != NOTE_OBJ)
            continue;
        const int distance = std::abs (cursor->m_slot - slot);
        if (distance < bestDistance)
        {
            best = cursor;
            bestDistance = distance;
        }
    }
    return best;
}

// The end of a tie chain.
int CTrkBarSearch::GetTiedEndClock (CBarItem& note, int headIndex, bool usePerformed)
{
    if (note.m_type != NOTE_OBJ && note.m_type != RAWNOTE_OBJ)
        return 0;
    auto* current = &static_cast<CRawNote&> (note);
    if (headIndex < 0 || headIndex >= GetNumHeadParts (*current))
        headIndex = 0;
    auto endOf = [usePerformed] (const CRawNote& n, const THeadPart& part, int base) {
        const int length = usePerformed ? static_cast<int> (part.m_clocks) : static_cast<int> (n.GetDuration());
        return base + n.m_clock + part.m_offsetTime + length;
    };
    const THeadPart* part = current->GetPart (headIndex);
    if (part == nullptr)
        return 0;
    const int start = current->m_clock + part->m_offsetTime;
    int end = endOf (*current, *part, 0);
    const TItemSV filter = note.GetItemSV();

    CTrkBar* trkBar = &m_trkBar;
    CBarItem* cursor = &note;
    int base = 0;
    bool freshBar = false;
    while ((part->m_links & THeadPart::TIE_OUT) != 0)
    {
        const CRawNote* match = nullptr;
        const THeadPart* matchPart = nullptr;
        while (match == nullptr && trkBar->GetNextNoteOrRaw (cursor, filter))
        {
            const auto& candidate = static_cast<const CRawNote&> (*cursor);
            for (int k = 0; k < GetNumHeadParts (candidate); ++k)
            {
                const THeadPart* p = candidate.GetPart (k);
                if (p->GetStaff() == part->GetStaff() && p->m_sPos == part->m_sPos && p->m_pitch == part->m_pitch
                    && (p->m_links & THeadPart::TIE_IN) != 0)
                {
                    match = &candidate;
                    matchPart = p;
                    break;
                }
            }
        }
        if (match != nullptr)
        {
            end = endOf (*match, *matchPart, base);
            part = matchPart;
            freshBar = false;
            continue;
        }
        // Nothing more here: the chain goes on in the next measure, or ends.
        if (freshBar || trkBar->IsLastBar())
            break;
        CTrkBar* next = trkBar->GetSibling (trkBar->GetResolvedBarIndex() + 1);
        if (next == nullptr || next->GetItems() == nullptr)
            break;
        base += trkBar->GetFilledLength();
        trkBar = next;
        cursor = nullptr;
        freshBar = true;
    }
    return end - start;
}

// ---------------------------------------------------------------------------
// Spanning items.

namespace
{
    // What FindSpannerFrom/To take for ANY_SPANNER.
    bool IsAnySpannerKind (const CBarItem& item)
    {
        return (item.m_type >= BEND_OBJ && item.m_type <= GROUP_OBJ) || item.m_type == HAIRPIN_OBJ
               || item.m_type == SLUR_OBJ;
    }

    // Spanners from their block, hairpins from their fields, the others
    // (beams) through their operations.
    TSpan SpanOf (CBarItem& item)
    {
        TSpan span;
        if (const CTieType* sp = CTrkBarSearch::AsSpanner (item))
            span = { sp->m_endBar, sp->m_endSlot, sp->GetStartStaffBits(), sp->GetEndStaffBits() };
        else if (item.m_type == HAIRPIN_OBJ)
            span = { item.GetRecordInt16 (HairpinField::BAR_SPAN), item.GetRecordInt16 (HairpinField::END_SLOT),
                     item.GetStaff(), item.GetStaff() };
        else
            span = { item.GetBarSpan(), item.GetEndSlot(), item.GetStartStaff(), item.GetEndStaff() };
        return span;
    }

    // Writes a clamped bar span back into the item.
    void StoreBarSpan (CBarItem& item, int span)
    {
        if (CTieType* sp = CTrkBarSearch::AsSpanner (item))
            sp->m_endBar = static_cast<std::int16_t> (span);
        else if (item.m_type == HAIRPIN_OBJ)
            item.SetRecordInt16 (HairpinField::BAR_SPAN, span);
        else
            item.SetBarSpan (span);
    }

    // Head part n of a note (null for rests, other items and parts it lacks).
    THeadPart* PartOf (CBarItem& item, int n)
    {
        if (item.m_type != NOTE_OBJ && item.m_type != RAWNOTE_OBJ)
            return nullptr;
        return static_cast<CRawNote&> (item).GetPart (n);
    }

    // The head-part bit that links a kind in at its end (end) or out at its
    // start; 0 for kinds that link through the note.
    struct THeadLink
    {
        std::uint8_t THeadPart::*field = nullptr;
        std::uint8_t bit = 0;
    };

    // The link of ties, glissandi and slides; none for the other kinds.
    THeadLink HeadLinkOf (const CBarItem& item, bool end)
    {
        if (item.m_type == TIE_OBJ)
            return { &THeadPart::m_links, end ? THeadPart::TIE_IN : THeadPart::TIE_OUT };
        if (item.m_type == GLISSANDO_OBJ)
            return { &THeadPart::m_links, end ? THeadPart::GLISS_IN : THeadPart::GLISS_OUT };
        if (CTieType::IsSlideBend (item))
            return { &THeadPart::m_slide, end ? THeadPart::SLIDE_IN : THeadPart::SLIDE_OUT };
        return {};
    }

    // The head part of a note at a staff and position carrying a link bit; -1.
    int FindLinkedPart (CBarItem& note, int staff, int sPos, const THeadLink& link)
    {
        if (note.m_type != NOTE_OBJ)
            return -1;
        auto& n = static_cast<CRawNote&> (note);
        for (int k = 0; k < n.m_numParts; ++k)
            if (const THeadPart* p = n.GetPart (k); p != nullptr && p->GetStaff() == staff && p->m_sPos == sPos
                                                    && (p->*link.field & link.bit) != 0)
                return k;
        return -1;
    }

    // Whether a spanning item takes a note as its start (end false) or end:
    // by the head parts' bits for ties, glissandi and slides, the note's
    // slur or bend links for slurs and the bend family, any note for tuplets.
    bool AcceptsNote (CBarItem& item, CBarItem& note, bool end)
    {
        if (note.m_type != NOTE_OBJ)
            return false;
        const auto& n = static_cast<const CRawNote&> (note);
        if (const THeadLink link = HeadLinkOf (item, end); link.bit != 0)
        {
            const auto* sp = CTrkBarSearch::AsSpanner (item);
            if (sp == nullptr)
                return false;
            return FindLinkedPart (note, end ? sp->GetEndStaffBits() : sp->GetStartStaffBits(),
                                   end ? sp->m_endSPos : sp->m_startSPos, link) >= 0;
        }
        if (item.m_type == TUPLET_OBJ)
            return true;
        if (item.m_type == SLUR_OBJ)
            return n.HasLink (end ? CRawNote::SLUR_IN : CRawNote::SLUR_OUT);
        if (item.m_type >= BEND_OBJ && item.m_type <= GROUP_OBJ)
            return n.HasLink (end ? CRawNote::BEND_IN : CRawNote::BEND_OUT);
        return end ? item.IsNoteLinkedIn (note, 0) : item.IsNoteLinkedOut (note, 0);
    }

    // The staff a head's first part lies on (a rest's own staff).
    int FirstPartStaff (CBarItem& head)
    {
        const THeadPart* p = PartOf (head, 0);
        return p != nullptr ? p->GetStaff() : head.GetStaff();
    }

    // The grace state of a note or rest, or of a beam.
    bool GraceOf (const CBarItem& item)
    {
        return item.m_type == BEAM_OBJ ? item.IsGrace() : IsGraceHead (item);
    }

    // The earliest head-part clock of a note after a clock plus 15, or the
    // clock of a rest; INT_MAX when there is none.
    int NextHeadClock (CBarItem& head, int after)
    {
        if (head.m_type == REST_OBJ)
            return head.m_clock;
        int best = INT_MAX;
        auto& n = static_cast<CRawNote&> (head);
        for (int k = 0; k < n.m_numParts; ++k)
            if (const THeadPart* p = n.GetPart (k))
                if (const int c = n.m_clock + p->m_offsetTime; c > after + 15)
                    best = std::min (best, c);
        return best;
    }
}

// The ends as the record gives them.
TSpan CTrkBarSearch::GetSpan (CBarItem& item)
{
    return SpanOf (item);
}

// The block, when the record is a spanner long enough to hold it.
CTieType* CTrkBarSearch::AsSpanner (CBarItem& item)
{
    if (! HasItemTrait (item.m_type, ITEM_TRAIT_SPANNER_BLOCK) || item.m_length < CTieType::BLOCK_END)
        return nullptr;
    return static_cast<CTieType*> (&item);
}

// A measure of the same track, by its distance from this one.
CTrkBar* CTrkBarSearch::Sibling (int offset) const
{
    if (offset == 0)
        return &m_trkBar;
    return m_trkBar.GetSibling (m_trkBar.GetResolvedBarIndex() + offset);
}

// Walks the items of the type at the note's slot.
template <typename TTest>
CBarItem* CTrkBarSearch::FindFromNote (CBarItem& note, TItemType type, TItemSV filter, TTest test)
{
    if (m_trkBar.GetItems() == nullptr)
        return nullptr;
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetNextItemOfType (cursor, type, filter))
        if (cursor->m_slot == note.m_slot && test (*cursor))
        {
            gFoundTrkBar = &m_trkBar;
            return cursor;
        }
    return nullptr;
}

// This measure, then each earlier one: an item whose end lands here.
template <typename TTest>
CBarItem* CTrkBarSearch::FindToNote (CBarItem& note, TItemType type, TItemSV filter, TTest test)
{
    const int here = m_trkBar.GetResolvedBarIndex();
    for (int k = 0; k <= here; ++k)
    {
        CTrkBar* trkBar = Sibling (-k);
        if (trkBar == nullptr)
            break;
        if (trkBar->GetItems() == nullptr)
            continue;
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextItemOfType (cursor, type, filter))
        {
            const TSpan span = SpanOf (*cursor);
            if (here - k + span.endBar == here && span.endSlot == note.m_slot && test (*cursor))
            {
                gFoundTrkBar = trkBar;
                return cursor;
            }
        }
    }
    return nullptr;
}

// A glissando or bend (type) of the note's filter starting at the head's
// position (any head: ANY_HEAD).
CBarItem* CTrkBarSearch::FindFromHead (CBarItem& note, int head, TItemType type)
{
    const THeadPart* part = head == ANY_HEAD ? nullptr : PartOf (note, head);
    if (head != ANY_HEAD && part == nullptr)
        return nullptr;
    return FindFromNote (note, type, note.GetItemSV(), [part] (CBarItem& item) {
        const CTieType* sp = AsSpanner (item);
        return sp != nullptr && (part == nullptr || sp->GetSPos (false) == part->m_sPos);
    });
}

// A glissando or bend (type) of the note's voice ending on its staff at the
// head's position (any head: ANY_HEAD).
CBarItem* CTrkBarSearch::FindToHead (CBarItem& note, int head, TItemType type)
{
    const THeadPart* part = head == ANY_HEAD ? nullptr : PartOf (note, head);
    if (head != ANY_HEAD && part == nullptr)
        return nullptr;
    const int voice = note.GetVoice();
    const int staff = note.GetStaff();
    return FindToNote (note, type, { -1, -1 }, [&] (CBarItem& item) {
        const CTieType* sp = AsSpanner (item);
        return sp != nullptr && item.GetVoice() == voice && sp->GetEndStaffBits() == staff
               && (part == nullptr || sp->m_endSPos == part->m_sPos);
    });
}

// A found bend when it is a slide; otherwise nothing, and gFoundTrkBar as
// it was before the search.
CBarItem* CTrkBarSearch::KeepPitchBend (CBarItem* bend)
{
    if (bend != nullptr && CTieType::IsSlideBend (*bend))
        return bend;
    if (bend != nullptr)
        gFoundTrkBar = m_savedFound;
    return nullptr;
}

// A slur of the note's filter at its slot.
CBarItem* CTrkBarSearch::FindSlurFrom (CBarItem& note)
{
    return FindFromNote (note, SLUR_OBJ, note.GetItemSV(), [] (CBarItem&) { return true; });
}

// A glissando starting at the head's position.
CBarItem* CTrkBarSearch::FindGlissandoFrom (CBarItem& note, int head)
{
    return FindFromHead (note, head, GLISSANDO_OBJ);
}

// A bend starting at the head's position.
CBarItem* CTrkBarSearch::FindBendFrom (CBarItem& note, int head)
{
    return FindFromHead (note, head, BEND_OBJ);
}

// The bend found, when it is a slide.
CBarItem* CTrkBarSearch::FindPitchBendFrom (CBarItem& note, int head)
{
    m_savedFound = gFoundTrkBar;
    return KeepPitchBend (FindBendFrom (note, head));
}

// A tie of the head's pitch from its position.
CBarItem* CTrkBarSearch::FindTieFrom (CBarItem& note, int head, bool alternative)
{
    const THeadPart* part = head == ANY_HEAD ? nullptr : PartOf (note, head);
    if (head != ANY_HEAD && part == nullptr)
        return nullptr;
    return FindFromNote (note, TIE_OBJ, note.GetItemSV(), [part, alternative] (CBarItem& item) {
        const CTieType* sp = AsSpanner (item);
        if (sp == nullptr)
            return false;
        if (part == nullptr)
            return true;
        return sp->GetPitch() == part->m_pitch
               && (sp->GetSPos (false) == part->m_sPos || (alternative && sp->m_startSPos == part->m_sPos));
    });
}

// An item of the type (or any bend-like item, hairpin or slur) at the note.
CBarItem* CTrkBarSearch::FindSpannerFrom (CBarItem& note, TItemType type)
{
    if (type == ANY_SPANNER)
        return FindFromNote (note, ANY_ITEM_TYPE, note.GetItemSV(), [] (CBarItem& item) { return IsAnySpannerKind (item); });
    return FindFromNote (note, type, note.GetItemSV(), [] (CBarItem&) { return true; });
}

// A slur of the note's voice ending on its staff; then of any voice.
CBarItem* CTrkBarSearch::FindSlurTo (CBarItem& note, bool retryAnyVoice)
{
    const int voice = note.GetVoice();
    const int staff = note.GetStaff();
    if (CBarItem* slur = FindToNote (note, SLUR_OBJ, { -1, -1 }, [&] (CBarItem& item) {
            return item.GetVoice() == voice && SpanOf (item).endStaff == staff;
        }))
        return slur;
    if (! retryAnyVoice)
        return nullptr;
    return FindToNote (note, SLUR_OBJ, { -1, -1 }, [&] (CBarItem& item) { return SpanOf (item).endStaff == staff; });
}

// A glissando of the voice ending at the head's position.
CBarItem* CTrkBarSearch::FindGlissandoTo (CBarItem& note, int head)
{
    return FindToHead (note, head, GLISSANDO_OBJ);
}

// A bend of the voice ending at the head's position.
CBarItem* CTrkBarSearch::FindBendTo (CBarItem& note, int head)
{
    return FindToHead (note, head, BEND_OBJ);
}

// The bend found, when it is a slide.
CBarItem* CTrkBarSearch::FindPitchBendTo (CBarItem& note, int head)
{
    m_savedFound = gFoundTrkBar;
    return KeepPitchBend (FindBendTo (note, head));
}

// A tie of the head's pitch ending at its position.
CBarItem* CTrkBarSearch::FindTieTo (CBarItem& note, int head)
{
    const THeadPart* part = head == ANY_HEAD ? nullptr : PartOf (note, head);
    if (head != ANY_HEAD && part == nullptr)
        return nullptr;
    return FindToNote (note, TIE_OBJ, note.GetItemSV(), [part] (CBarItem& item) {
        const CTieType* sp = AsSpanner (item);
        return sp != nullptr && (part == nullptr || (sp->m_endSPos == part->m_sPos && sp->GetPitch() == part->m_pitch));
    });
}

// An item of the type (or any bend-like item, hairpin or slur) ending at the note.
CBarItem* CTrkBarSearch::FindSpannerTo (CBarItem& note, TItemType type)
{
    if (type == ANY_SPANNER)
        return FindToNote (note, ANY_ITEM_TYPE, note.GetItemSV(), [] (CBarItem& item) { return IsAnySpannerKind (item); });
    return FindToNote (note, type, note.GetItemSV(), [] (CBarItem&) { return true; });
}

// Beams, tuplets and tie-like items have a start note here.
CBarItem* CTrkBarSearch::FindStartNote (CBarItem& item)
{
    const bool beam = item.m_type == BEAM_OBJ;
    if ((! beam && AsSpanner (item) == nullptr) || m_trkBar.GetItems() == nullptr)
        return nullptr;
    const int staff = SpanOf (item).startStaff;
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetNextNote (cursor, item.GetItemSV()))
    {
        if (cursor->GetStaff() != staff || cursor->m_slot != item.m_slot)
            continue;
        const bool ok = beam ? static_cast<CRawHead&> (*cursor).HasFlag (CRawHead::HAS_BEAM)
                             : AcceptsNote (item, *cursor, false);
        if (ok)
        {
            gFoundTrkBar = &m_trkBar;
            return cursor;
        }
    }
    return nullptr;
}

// A span past the track's last measure becomes the last measure, written
// back into the item; false for a negative span, which no end can have.
bool CTrkBarSearch::ClampSpan (CBarItem& item, TSpan& span)
{
    if (span.endBar < 0)
        return false;
    const CTrack* track = m_trkBar.GetTrack();
    const int here = m_trkBar.GetResolvedBarIndex();
    if (track != nullptr && here + span.endBar > track->GetNumTrkBars() - 1)
    {
        span.endBar = std::max (0, track->GetNumTrkBars() - 1 - here);
        StoreBarSpan (item, span.endBar);
    }
    return true;
}

// The span clamped and written back; the heads at the end slot there.
CBarItem* CTrkBarSearch::FindEnd (CBarItem& item, bool restsToo)
{
    const bool beam = item.m_type == BEAM_OBJ;
    if (! beam && AsSpanner (item) == nullptr)
        return nullptr;
    TSpan span = SpanOf (item);
    if (! ClampSpan (item, span))
        return nullptr;
    CTrkBar* target = Sibling (span.endBar);
    if (target == nullptr || target->GetItems() == nullptr)
        return nullptr;
    const auto search = [&] (TItemSV filter) -> CBarItem* {
        CBarItem* cursor = nullptr;
        while (restsToo ? target->GetNextHead (cursor, filter) : target->GetNextNote (cursor, filter))
        {
            if (cursor->m_slot != span.endSlot || FirstPartStaff (*cursor) != span.endStaff)
                continue;
            const bool ok = beam ? static_cast<CRawHead&> (*cursor).HasFlag (CRawHead::HAS_BEAM)
                                 : (cursor->m_type == REST_OBJ ? item.m_type == TUPLET_OBJ : AcceptsNote (item, *cursor, true));
            if (ok)
            {
                gFoundTrkBar = target;
                return cursor;
            }
        }
        return nullptr;
    };
    CBarItem* found = search ({ -1, item.GetVoice() });
    if (found == nullptr && item.m_type == SLUR_OBJ)
        found = search ({ -1, -1 });
    return found;
}

// The note where the item ends.
CBarItem* CTrkBarSearch::FindEndNote (CBarItem& item) { return FindEnd (item, false); }
// The note or rest where the item ends.
CBarItem* CTrkBarSearch::FindEndHead (CBarItem& item) { return FindEnd (item, true); }

// The note at the item's other end and its linked head part.
//
// A span past the last measure is clamped and written back; unlike a search
// that compares with the span as it was, the note is found on the call that
// clamps, so no caller sees a tie lose its end note once.
CBarItem* CTrkBarSearch::FindTiedHead (CBarItem& item, int& head, bool backward)
{
    const CTieType* sp = AsSpanner (item);
    if (sp == nullptr && item.m_type != BEAM_OBJ)
        return nullptr;
    TSpan span = SpanOf (item);
    const THeadLink link = HeadLinkOf (item, ! backward);
    const int staff = backward ? span.startStaff : span.endStaff;
    const auto tryIn = [&] (CTrkBar* trkBar, int slot) -> CBarItem* {
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            return nullptr;
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextNote (cursor, { -1, item.GetVoice() }))
        {
            if (cursor->m_slot != slot)
                continue;
            int part = 0;
            if (link.bit != 0)
                part = FindLinkedPart (*cursor, staff, backward ? sp->m_startSPos : sp->m_endSPos, link);
            else if (cursor->GetStaff() != staff || (sp != nullptr && ! AcceptsNote (item, *cursor, ! backward)))
                part = -1;
            if (part >= 0)
            {
                head = part;
                gFoundTrkBar = trkBar;
                return cursor;
            }
        }
        return nullptr;
    };
    if (backward)
    {
        if (CBarItem* note = tryIn (&m_trkBar, item.m_slot))
            return note;
        return m_trkBar.GetResolvedBarIndex() > 0 ? tryIn (Sibling (-1), item.m_slot) : nullptr;
    }
    if (! ClampSpan (item, span))
        return nullptr;
    return tryIn (Sibling (span.endBar), span.endSlot);
}

// ---------------------------------------------------------------------------
// Beams and tuplets.

// Back through the earlier measures for a cross-beam head; here otherwise.
CBarItem* CTrkBarSearch::FindBeam (CBarItem& head)
{
    const bool grace = GraceOf (head);
    const bool cross = head.IsNoteOrRest() && static_cast<CRawHead&> (head).HasFlag (CRawHead::CROSS_BEAM);
    const int here = m_trkBar.GetResolvedBarIndex();
    for (int k = cross ? 1 : 0; k <= (cross ? here : 0); ++k)
    {
        CTrkBar* trkBar = Sibling (-k);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextItemOfType (cursor, BEAM_OBJ, head.GetItemSV()))
        {
            if (GraceOf (*cursor) != grace)
                continue;
            const int span = cursor->GetBarSpan();
            const int endSlot = cursor->GetEndSlot();
            // A grace beam stands at its main note's place, after its
            // heads: its primary level's start tells where it begins.
            const int startSlot = grace ? cursor->GetRecordInt16 (BeamField::START_SLOT) : cursor->m_slot;
            const bool covers = cross ? (here - k + span == here && endSlot >= head.m_slot)
                                      : (startSlot <= head.m_slot && (endSlot >= head.m_slot || span != 0));
            if (covers)
            {
                gFoundTrkBar = trkBar;
                return cursor;
            }
        }
    }
    return nullptr;
}

// The beam of the head's filter at its clock and slot, in the current track-bar.
CBarItem* CTrkBarSearch::FindBeamAt (CBarItem& head)
{
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar == nullptr || trkBar->GetItems() == nullptr
        || (head.IsNoteOrRest() && static_cast<CRawHead&> (head).HasFlag (CRawHead::CROSS_BEAM)))
        return nullptr;
    CBarItem* cursor = nullptr;
    while (trkBar->GetNextItemOfType (cursor, BEAM_OBJ, head.GetItemSV()))
        if (cursor->m_clock == head.m_clock && cursor->m_slot == head.m_slot)
        {
            gFoundTrkBar = trkBar;
            return cursor;
        }
    return nullptr;
}

// The cross-beam head's beam when it ends here, else a beam ending at its slot.
CBarItem* CTrkBarSearch::FindBeamEndingAt (CBarItem& head)
{
    CTrkBar* trkBar = gCurTrkBar;
    if (trkBar == nullptr || trkBar->GetItems() == nullptr)
        return nullptr;
    if (head.IsNoteOrRest() && static_cast<CRawHead&> (head).HasFlag (CRawHead::CROSS_BEAM))
    {
        CBarItem* beam = CTrkBarSearch (*trkBar).FindBeam (head);
        return beam != nullptr && beam->GetEndSlot() == head.m_slot ? beam : nullptr;
    }
    CBarItem* cursor = nullptr;
    while (trkBar->GetNextItemOfType (cursor, BEAM_OBJ, head.GetItemSV()))
        if (cursor->GetEndSlot() == head.m_slot)
            return cursor;
    return nullptr;
}

// A tuplet from at or before the head's clock to at or after it.
CBarItem* CTrkBarSearch::FindTuplet (CBarItem& head)
{
    if (m_trkBar.GetItems() == nullptr)
        return nullptr;
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetNextItemOfType (cursor, TUPLET_OBJ, head.GetItemSV()))
    {
        const CTieType* sp = AsSpanner (*cursor);
        if (sp != nullptr && cursor->m_clock <= head.m_clock
            && gNoteCodeLinks.voiceClockAtSlot != nullptr
            && gNoteCodeLinks.voiceClockAtSlot (m_trkBar, cursor->GetItemSV(), sp->m_endSlot) >= head.m_clock)
            return cursor;
    }
    return nullptr;
}

// A tuplet from at or before the slot to at or after it.
CBarItem* CTrkBarSearch::FindTupletAtSlot (int slot, TItemSV filter)
{
    if (m_trkBar.GetItems() == nullptr)
        return nullptr;
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetNextItemOfType (cursor, TUPLET_OBJ, filter))
        if (const CTieType* sp = AsSpanner (*cursor); sp != nullptr && cursor->m_slot <= slot && sp->m_endSlot >= slot)
            return cursor;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Tie chains.

// The tie from the head, then the note at its end.
CBarItem* CTrkBarSearch::FindNextTiedNote (CBarItem& note, int& head)
{
    CBarItem* tie = FindTieFrom (note, head, false);
    if (tie == nullptr)
        return nullptr;
    int part = 0;
    CBarItem* next = FindTiedHead (*tie, part, false);
    if (next != nullptr)
        head = part;
    return next;
}

// The tie to the head, then the note at its start.
CBarItem* CTrkBarSearch::FindPrevTiedNote (CBarItem& note, int& head)
{
    CBarItem* tie = FindTieTo (note, head);
    if (tie == nullptr || gFoundTrkBar == nullptr)
        return nullptr;
    int part = 0;
    CBarItem* prev = CTrkBarSearch (*gFoundTrkBar).FindTiedHead (*tie, part, true);
    if (prev != nullptr)
        head = part;
    return prev;
}

// Back to the chain's first note, on to its last; each step must move the
// other way in time, so a damaged chain that loops ends.
int CTrkBarSearch::GetTieChainSpan (CBarItem& note, int headIndex, TBarClock& start, TBarClock& end)
{
    m_trkBar.LinkChain();
    const auto tied = [] (CBarItem& n, int h, std::uint8_t bit) {
        const THeadPart* p = PartOf (n, h);
        return p != nullptr && (p->m_links & bit) != 0;
    };
    const auto order = [] (const CTrkBar& t, const CBarItem& n) {
        return static_cast<long long> (t.GetResolvedBarIndex()) * 65536 + n.m_slot;
    };

    CBarItem* first = &note;
    CTrkBar* firstBar = &m_trkBar;
    int firstHead = headIndex;
    while (tied (*first, firstHead, THeadPart::TIE_IN))
    {
        int h = firstHead;
        CBarItem* prev = CTrkBarSearch (*firstBar).FindPrevTiedNote (*first, h);
        if (prev == nullptr || gFoundTrkBar == nullptr || order (*gFoundTrkBar, *prev) >= order (*firstBar, *first))
            break;
        firstBar = gFoundTrkBar;
        firstBar->LinkChain();
        first = prev;
        firstHead = h;
    }
    CBarItem* last = first;
    CTrkBar* lastBar = firstBar;
    int lastHead = firstHead;
    while (tied (*last, lastHead, THeadPart::TIE_OUT))
    {
        int h = lastHead;
        CBarItem* next = CTrkBarSearch (*lastBar).FindNextTiedNote (*last, h);
        if (next == nullptr || gFoundTrkBar == nullptr || order (*gFoundTrkBar, *next) <= order (*lastBar, *last))
            break;
        lastBar = gFoundTrkBar;
        lastBar->LinkChain();
        last = next;
        lastHead = h;
    }
    start = { firstBar->GetResolvedBarIndex(), first->m_clock };
    end = { lastBar->GetResolvedBarIndex(), last->GetPartEndClock (lastHead) };
    int passed = 0;
    for (int bar = start.bar; bar < end.bar; ++bar)
        if (const CTrkBar* t = m_trkBar.GetSibling (bar))
            passed += t->GetBarLength();
    m_trkBar.LinkChain();
    return end.clock + passed - start.clock;
}

// ---------------------------------------------------------------------------
// Within this track-bar, more.

// An item of the clock and type; a lyric of the verse.
CBarItem* CTrkBarSearch::FindItem (TItemSV filter, int clock, TItemType type, int verse)
{
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetItems() != nullptr && m_trkBar.GetNextItemOfType (cursor, type, filter))
        if (cursor->m_clock == clock
            && (cursor->m_type != LYRIC_OBJ || verse == -1 || cursor->GetRecordInt16 (LyricField::VERSE) == verse))
            return cursor;
    return nullptr;
}

// The nearest lyric of the verse.
CBarItem* CTrkBarSearch::FindNearestLyric (TItemSV filter, int slot, int verse)
{
    CBarItem* best = nullptr;
    int bestDistance = INT_MAX;
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetItems() != nullptr && m_trkBar.GetNextItemOfType (cursor, LYRIC_OBJ, filter))
        if (cursor->GetRecordInt16 (LyricField::VERSE) == verse && std::abs (cursor->m_slot - slot) < bestDistance)
        {
            best = cursor;
            bestDistance = std::abs (cursor->m_slot - slot);
        }
    return best;
}

// The next note of the item's filter in buffer order.
CBarItem* CTrkBarSearch::GetNextNoteAfter (CBarItem& item)
{
    CBarItem* cursor = &item;
    return m_trkBar.GetItems() != nullptr && m_trkBar.GetNextNote (cursor, item.GetItemSV()) ? cursor : nullptr;
}

// Notes and rests between the item's slot and end slot.
void CTrkBarSearch::CollectHeadsInRange (CBarItem& item, std::vector<CBarItem*>& out)
{
    const int endSlot = SpanOf (item).endSlot;
    CBarItem* cursor = nullptr;
    while (m_trkBar.GetItems() != nullptr && m_trkBar.GetNextHead (cursor, item.GetItemSV()))
        if (cursor->m_slot >= item.m_slot && cursor->m_slot <= endSlot)
            out.push_back (cursor);
}

// ---------------------------------------------------------------------------
// Across measures by position.

// The visits, measure by measure, until one answers.
template <typename TVisit>
CBarItem* CTrkBarSearch::AcrossMeasures (int slot, int* measure, bool forward, TVisit visit)
{
    CTrkBar* trkBar = &m_trkBar;
    int limit = slot;
    for (;;)
    {
        if (measure != nullptr)
            *measure = trkBar->GetResolvedBarIndex();
        if (trkBar->GetItems() != nullptr)
            if (CBarItem* found = visit (*trkBar, limit))
                return found;
        if (measure == nullptr || (forward ? trkBar->IsLastBar() : trkBar->GetResolvedBarIndex() <= 0))
            return nullptr;
        trkBar = trkBar->GetSibling (trkBar->GetResolvedBarIndex() + (forward ? 1 : -1));
        if (trkBar == nullptr)
            return nullptr;
        limit = forward ? INT_MIN : INT_MAX;
    }
}

// Right of the slot here; the first note of each following measure.
CBarItem* CTrkBarSearch::FindNextNote (TItemSV filter, int slot, int* measure)
{
    return AcrossMeasures (slot, measure, true, [filter] (CTrkBar& trkBar, int limit) -> CBarItem* {
        CBarItem* cursor = nullptr;
        while (trkBar.GetNextNote (cursor, filter))
            if (cursor->m_slot > limit)
                return cursor;
        return nullptr;
    });
}

// The rightmost note left of the slot here; of each earlier measure.
CBarItem* CTrkBarSearch::FindPrevNote (TItemSV filter, int slot, int* measure)
{
    return AcrossMeasures (slot, measure, false, [filter] (CTrkBar& trkBar, int limit) {
        CBarItem* best = nullptr;
        CBarItem* cursor = nullptr;
        while (trkBar.GetNextNote (cursor, filter))
            if (cursor->m_slot < limit && (best == nullptr || cursor->m_slot > best->m_slot))
                best = cursor;
        return best;
    });
}

// The last item of the type left of the slot here; of each earlier measure.
CBarItem* CTrkBarSearch::FindPrevItemOfType (TItemSV filter, int slot, TItemType type, int* measure)
{
    return AcrossMeasures (slot, measure, false, [filter, type] (CTrkBar& trkBar, int limit) {
        CBarItem* last = nullptr;
        CBarItem* cursor = nullptr;
        while (trkBar.GetNextItemOfType (cursor, type, filter))
            if (cursor->m_slot < limit)
                last = cursor;
        return last;
    });
}

// The neighbouring head here, else one measure on (or back with a measure).
CBarItem* CTrkBarSearch::FindAdjacentHead (TItemSV filter, int slot, int* measure, bool forward)
{
    if (gChainScore != nullptr && gChainScore->m_context.m_flags[TScoreContext::FLAG_ALL_VOICES] == 0)
        filter.voice = gChainScore->m_context.m_voice;
    const auto search = [&] (CTrkBar& trkBar, int limit) -> CBarItem* {
        CBarItem* found = nullptr;
        CBarItem* cursor = nullptr;
        while (trkBar.GetItems() != nullptr && trkBar.GetNextHead (cursor, filter))
        {
            if (forward && cursor->m_slot > limit)
                return cursor;
            if (! forward && cursor->m_slot < limit)
                found = cursor;
        }
        return found;
    };
    if (measure != nullptr)
        *measure = m_trkBar.GetResolvedBarIndex();
    if (CBarItem* head = search (m_trkBar, slot))
        return head;
    CTrkBar* other = nullptr;
    if (forward && ! m_trkBar.IsLastBar())
        other = Sibling (1);
    else if (! forward && measure != nullptr && m_trkBar.GetResolvedBarIndex() > 0)
        other = Sibling (-1);
    if (other == nullptr)
        return nullptr;
    if (measure != nullptr)
        *measure = other->GetResolvedBarIndex();
    return search (*other, forward ? -32767 : 32767);
}

// The next item of the same type (and grace state) through the following measures.
CBarItem* CTrkBarSearch::FindNextLikeItem (CBarItem& item, int& measure)
{
    const bool grace = IsGraceHead (item);
    return AcrossMeasures (item.m_slot, &measure, true, [&item, grace] (CTrkBar& trkBar, int limit) -> CBarItem* {
        CBarItem* cursor = nullptr;
        while (trkBar.GetNextItemOfType (cursor, item.m_type, item.GetItemSV()))
            if (cursor->m_slot > limit && cursor != &item && (item.m_type != NOTE_OBJ || IsGraceHead (*cursor) == grace))
                return cursor;
        return nullptr;
    });
}

// A lyric of the verse met first, else the first note once a second note
// (or any lyric after it) follows, or at the end of its measure.
CBarItem* CTrkBarSearch::FindNextLyricSlot (TItemSV filter, int slot, int verse, int* measure, bool skipTied)
{
    return AcrossMeasures (slot, measure, true, [=] (CTrkBar& trkBar, int limit) -> CBarItem* {
        CBarItem* remembered = nullptr;
        CBarItem* cursor = nullptr;
        while (trkBar.GetNextItem (cursor, filter))
        {
            if (cursor->m_slot <= limit)
                continue;
            if (cursor->m_type == LYRIC_OBJ)
            {
                if (remembered != nullptr && cursor->m_slot > remembered->m_slot)
                    return remembered;
                if (remembered == nullptr && cursor->GetRecordInt16 (LyricField::VERSE) == verse)
                    return cursor;
            }
            else if (cursor->m_type == NOTE_OBJ)
            {
                if (remembered != nullptr)
                    return remembered;
                if (skipTied && static_cast<CRawNote&> (*cursor).HasTieIn())
                    limit = cursor->m_slot;
                else
                    remembered = cursor;
            }
        }
        return remembered;
    });
}

// The last note (or lyric of the verse) left of the slot; earlier measures from their end.
CBarItem* CTrkBarSearch::FindPrevLyricSlot (TItemSV filter, int slot, int verse, int* measure, bool skipTied)
{
    return AcrossMeasures (slot, measure, false, [=] (CTrkBar& trkBar, int limit) {
        CBarItem* found = nullptr;
        CBarItem* cursor = nullptr;
        while (trkBar.GetNextItem (cursor, filter))
        {
            if (cursor->m_slot >= limit)
                continue;
            if (cursor->m_type == LYRIC_OBJ && cursor->GetRecordInt16 (LyricField::VERSE) == verse)
                found = cursor;
            else if (cursor->m_type == NOTE_OBJ && ! (skipTied && static_cast<CRawNote&> (*cursor).HasTieIn()))
                found = cursor;
        }
        return found;
    });
}

// The first lyric of the verse in the nearest measure back that has one.
CBarItem* CTrkBarSearch::FindPrevLyric (TItemSV filter, int slot, int verse, int* measure)
{
    const int here = m_trkBar.GetResolvedBarIndex();
    for (int k = 0; k <= here; ++k)
    {
        CTrkBar* trkBar = Sibling (-k);
        if (trkBar == nullptr)
            break;
        CBarItem* cursor = nullptr;
        while (trkBar->GetItems() != nullptr && trkBar->GetNextItemOfType (cursor, LYRIC_OBJ, filter))
            if ((k > 0 || cursor->m_slot < slot) && cursor->GetRecordInt16 (LyricField::VERSE) == verse)
            {
                if (measure != nullptr)
                    *measure = here - k;
                return cursor;
            }
    }
    return nullptr;
}

// Slurs covering the head, here and back through at most 17 measures; the
// first measure with one ends the walk.
bool CTrkBarSearch::CollectSlursOver (CBarItem& head, std::vector<TSlurOver>& list, std::size_t capacity)
{
    const int here = m_trkBar.GetResolvedBarIndex();
    for (int k = 0; k <= std::min (here, SLUR_LOOK_BACK); ++k)
    {
        CTrkBar* trkBar = Sibling (-k);
        if (trkBar == nullptr)
            break;
        bool met = false;
        CBarItem* cursor = nullptr;
        while (trkBar->GetItems() != nullptr && trkBar->GetNextItemOfType (cursor, SLUR_OBJ, { -1, -1 }))
        {
            const TSpan span = SpanOf (*cursor);
            const bool covers = k == 0 ? cursor->m_slot < head.m_slot && (span.endSlot >= head.m_slot || span.endBar != 0)
                                       : (here - k + span.endBar > here
                                          || (here - k + span.endBar == here && span.endSlot > head.m_slot));
            if (! covers)
                continue;
            met = true;
            const bool listed = std::any_of (list.begin(), list.end(), [cursor] (const TSlurOver& e) { return e.slur == cursor; });
            if (! listed && list.size() < capacity)
                list.push_back ({ -32767, cursor, &head, trkBar });
        }
        if (met)
            return true;
    }
    return false;
}

// The level's measures, cut at its start and end slots.
void CTrkBarSearch::CollectBeamHeads (CBarItem& beamItem, int level, std::vector<CBarItem*>& out)
{
    if (beamItem.m_type != BEAM_OBJ)
        return;
    auto& beam = static_cast<CBeam&> (beamItem);
    const TBeamLevel* lv = beam.GetLevel (level);
    if (lv == nullptr)
        return;
    const bool grace = beam.IsGrace();
    for (int k = lv->m_startBar; k <= std::min<int> (lv->m_endBar, beam.GetBarSpan()); ++k)
    {
        CTrkBar* trkBar = Sibling (k);
        if (trkBar == nullptr)
            break;
        CBarItem* cursor = nullptr;
        while (trkBar->GetItems() != nullptr && trkBar->GetNextHead (cursor, beam.GetItemSV()))
        {
            if (IsGraceHead (*cursor) != grace)
                continue;
            if ((k == lv->m_startBar && cursor->m_slot < lv->m_startSlot) || (k == lv->m_endBar && cursor->m_slot > lv->m_endSlot))
                continue;
            out.push_back (cursor);
        }
    }
}

// The next head after the part's clock, over the measures passed.
int CTrkBarSearch::GetTimeToNextHead (CBarItem& item, int headIndex)
{
    const THeadPart* part = PartOf (item, headIndex);
    const int partClock = item.m_clock + (part != nullptr ? part->m_offsetTime : 0);
    CBarItem* cursor = &item;
    while (m_trkBar.GetItems() != nullptr && m_trkBar.GetNextHead (cursor, item.GetItemSV()))
        if (const int c = NextHeadClock (*cursor, partClock); c != INT_MAX)
            return c - partClock;
    CTrkBar* trkBar = &m_trkBar;
    int base = 0;
    while (! trkBar->IsLastBar())
    {
        base += trkBar->GetBarLength();
        trkBar = trkBar->GetSibling (trkBar->GetResolvedBarIndex() + 1);
        if (trkBar == nullptr)
            break;
        CBarItem* next = nullptr;
        while (trkBar->GetItems() != nullptr && trkBar->GetNextHead (next, item.GetItemSV()))
        {
            const int c = NextHeadClock (*next, INT_MIN / 2);
            return base + (c == INT_MAX ? 0 : c) - partClock;
        }
    }
    return item.IsNoteOrRest() ? static_cast<int> (static_cast<CRawHead&> (item).GetDuration()) : 0;
}
