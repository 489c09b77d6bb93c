#include "model/items/CTrkBarSearch.h"

#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/CRawNote.h"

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
CBarItem* CTrkBarSearch::FindItemAtClock (TItemSV filter, int type, int clock)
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
CBarItem* CTrkBarSearch::FindItemNearSlot (TItemSV filter, int slot, int tolerance, int type)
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
