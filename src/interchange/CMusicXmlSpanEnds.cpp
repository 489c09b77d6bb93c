#include "interchange/CMusicXmlSpanEnds.h"

#include "items/CExpression.h"
#include "items/CHairpin.h"
#include "items/COttava.h"
#include "items/CPedal.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"

#include <algorithm>
#include <limits>

namespace
{
    constexpr int LAST_SLOT = 1023;

    std::int16_t Slot16 (int slot)
    {
        return static_cast<std::int16_t> (std::clamp (slot, 0, LAST_SLOT));
    }
}

// Kept in the order the lines were made.
void CMusicXmlSpanEnds::Add (TItemType type, int track, int startMeasure, int startClock, int staff, int endMeasure, int endClock)
{
    TEnd end;
    end.type = type;
    end.track = track;
    end.startMeasure = startMeasure;
    end.startClock = startClock;
    end.staff = staff;
    end.end = { endMeasure, endClock };
    m_ends.push_back (end);
}

// A stop without its line in the list changes nothing.
void CMusicXmlSpanEnds::SetPedalEnd (int track, int staff, int endMeasure, int endClock)
{
    if (TEnd* pedal = LatestPedal (track, staff))
        pedal->end = { endMeasure, endClock };
}

// In the order the file gives the changes.
void CMusicXmlSpanEnds::AddPedalChange (int track, int staff, int measure, int clock)
{
    if (TEnd* pedal = LatestPedal (track, staff))
        pedal->changes.push_back ({ measure, clock });
}

// Searched from the newest line back.
CMusicXmlSpanEnds::TEnd* CMusicXmlSpanEnds::LatestPedal (int track, int staff)
{
    for (auto it = m_ends.rbegin(); it != m_ends.rend(); ++it)
        if (it->type == PEDAL_OBJ && it->track == track && it->staff == staff)
            return &*it;
    return nullptr;
}

// Lines of one type, staff and clock in a measure are told apart by the
// order they were made in: the first one not yet settled.
CBarItem* CMusicXmlSpanEnds::FindItem (CScore& score, const TEnd& end, const std::vector<CBarItem*>& taken)
{
    CTrkBar* trkBar = score.GetTrkBar (end.track, end.startMeasure);
    CItemArray* items = trkBar != nullptr ? trkBar->GetItems() : nullptr;
    if (items == nullptr)
        return nullptr;
    for (CBarItem* item : items->GetLiveRecords())
        if (item->m_type == end.type && item->GetStaff() == end.staff && item->GetClock() == end.startClock
            && std::find (taken.begin(), taken.end(), item) == taken.end())
            return item;
    return nullptr;
}

// A head placed beside another voice's keeps the clock's slot as its own.
int CMusicXmlSpanEnds::SlotOfClock (CScore& score, int track, int staff, TClockAt at)
{
    CBar* bar = score.GetBar (at.measure);
    CTrkBar* trkBar = score.GetTrkBar (track, at.measure);
    if (bar == nullptr || trkBar == nullptr)
        return LAST_SLOT;
    if (at.clock >= trkBar->GetBarLength())
        return LAST_SLOT;
    trkBar->LinkChain();
    int slot = std::numeric_limits<int>::max();
    for (CBarItem* head = nullptr; trkBar->GetNextHead (head, { staff, -1 });)
        if (head->GetClock() == at.clock)
            slot = std::min (slot, static_cast<int> (head->GetSlot()));
    if (slot == std::numeric_limits<int>::max())
        slot = bar->ClockToPos (std::max (0, at.clock), false);
    return std::clamp (slot, 0, LAST_SLOT);
}

// A stop at the very start of a later measure closes the line at the end
// of the measure before, where the export writes such a stop again. The
// line reaches a note head's width past its last note, as the ottava tool
// draws one, but never onto the note after it.
int CMusicXmlSpanEnds::OctaveEndSlot (CScore& score, int track, int staff, TClockAt& at)
{
    if (at.clock <= 0 && at.measure > 0)
        if (CTrkBar* before = score.GetTrkBar (track, at.measure - 1))
            at = { at.measure - 1, before->GetBarLength() };
    CBar* bar = score.GetBar (at.measure);
    CTrkBar* trkBar = score.GetTrkBar (track, at.measure);
    if (bar == nullptr || trkBar == nullptr)
        return LAST_SLOT;
    trkBar->LinkChain();
    int last = -1;
    int next = std::numeric_limits<int>::max();
    for (CBarItem* head = nullptr; trkBar->GetNextHead (head, { staff, -1 });)
    {
        const int slot = head->GetSlot();
        if (head->GetClock() < at.clock)
            last = std::max (last, slot);
        else
            next = std::min (next, slot);
    }
    int end = SlotOfClock (score, track, staff, at);
    if (next <= end)
    {
        end = next - 1;
        if (last >= 0)
        {
            const CStaff* staffRecord = trkBar->GetStaff();
            const float space = staffRecord != nullptr ? staffRecord->GetSpaceSize (0) : 0.0f;
            const int past = bar->XToPos (bar->PosToX (last) + static_cast<int> (1.5f * space), false);
            end = std::min (end, std::max (last, past));
        }
    }
    return std::clamp (std::max (end, last), 0, LAST_SLOT);
}

// Octave lines also keep the clock of their end. A pedal's change points
// are counted from its own slot, in slots of 1024 per measure passed, the
// newest first as the import stored them.
void CMusicXmlSpanEnds::Settle (CScore& score)
{
    std::vector<CBarItem*> taken;
    for (TEnd& end : m_ends)
    {
        CBarItem* item = FindItem (score, end, taken);
        if (item == nullptr)
            continue;
        taken.push_back (item);
        if (end.type == OTTAVA_OBJ)
        {
            auto& ottava = static_cast<COttava&> (*item);
            TClockAt at = end.end;
            ottava.m_endSlot = Slot16 (OctaveEndSlot (score, end.track, end.staff, at));
            ottava.m_endBar = static_cast<std::int16_t> (std::max (0, at.measure - end.startMeasure));
            ottava.m_endClock = static_cast<std::int16_t> (std::clamp (at.clock, 0, 32767));
        }
        else if (end.type == HAIRPIN_OBJ)
            static_cast<CHairpin&> (*item).m_endSlot = Slot16 (SlotOfClock (score, end.track, end.staff, end.end));
        else if (end.type == EXPRESSION_OBJ)
            static_cast<CExpression&> (*item).m_endSlot = Slot16 (SlotOfClock (score, end.track, end.staff, end.end));
        else if (end.type == PEDAL_OBJ)
        {
            auto& pedal = static_cast<CPedal&> (*item);
            pedal.m_endSlot = Slot16 (SlotOfClock (score, end.track, end.staff, end.end));
            const int count = std::min (pedal.PointCount(), static_cast<int> (end.changes.size()));
            for (int i = 0; i < count; ++i)
            {
                const TClockAt change = end.changes[end.changes.size() - 1 - static_cast<std::size_t> (i)];
                const int slot = SlotOfClock (score, end.track, end.staff, change);
                pedal.SetPointSlot (i, std::clamp (slot - pedal.m_slot + (change.measure - end.startMeasure) * 1024, -32768, 32767));
            }
        }
    }
    m_ends.clear();
}
