#include "notation/CTrkBarEditing.h"

#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HeadFields.h"

#include <algorithm>
#include <cmath>
#include <functional>

// Rounds to the nearest multiple, halves down.
int RoundToMultiple (int a, int b)
{
    const int v = a + b / 2 - 1;
    const int q = v / b - (v % b != 0 && v < 0 ? 1 : 0);
    return q * b;
}

// The first wide gap from the top of the chord.
int FindSplitPitch (std::vector<int> pitches, int fallback)
{
    std::sort (pitches.begin(), pitches.end(), std::greater<int>());
    for (std::size_t i = 1; i < pitches.size(); ++i)
    {
        const int gap = pitches[i - 1] - pitches[i];
        if (gap > 12 || (i >= 3 && gap >= 5))
            return pitches[i] + 1;
    }
    return fallback;
}

// The head's clock plus its duration.
int CTrkBarEditing::EndClockOf (const CBarItem& head)
{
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
        if (start == clock)
            return stop == end;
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
        if (WalkSpanMeasure (*trkBar, { item.m_slot, ends.endSlot, span, tieType }, k, sum, clocks))
            return clocks;
        if (k < span)
        {
            sum += trkBar->GetBarLength();
            clocks.end = sum;
        }
        if (trkBar->IsLastBar())
            break;
    }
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
            if (cursor->m_slot < slot)
            {
                span.start = EndClockOf (*cursor);
            }
            else if (cursor->m_slot == slot)
            {
                span.start = cursor->m_clock;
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
    bool used[MAX_ALTER_ID + 1] = {};
    CBarItem* cursor = nullptr;
    while (m_trkBar.FindNextOfType (cursor, code == 0 ? ANY_ITEM_TYPE : item.m_type))
        if (cursor != &item)
            used[cursor->GetAlterId()] = true;
    for (int id = 1; id <= MAX_ALTER_ID; ++id)
        if (! used[id])
        {
            item.SetAlterId (id);
            return id;
        }
    return -1;
}
