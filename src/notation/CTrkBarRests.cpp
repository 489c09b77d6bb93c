#include "notation/CTrkBarRests.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "notation/CTrkBarEntry.h"
#include "notation/CTrkBarLayout.h"
#include "notation/CTrkBarVoices.h"
#include "model/items/HeadFields.h"
#include "model/score/CBar.h"
#include "notation/CRest.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The shortest value a planned rest takes.
    constexpr int LAST_VALUE = SIXTY_FOURTH_NOTE_INDEX;

    // The first value (0 double whole .. 7) whose duration fits in a length; 7 when none.
    int LongestValueWithin (int length)
    {
        for (int i = 0; i <= LAST_VALUE; ++i)
            if (gNoteDurations[i] <= length)
                return i;
        return LAST_VALUE;
    }

    // Where the voice starts: a short pickup's content ends at the barline.
    int VoiceStart (const CBar* bar)
    {
        if (bar == nullptr || ! bar->IsPickup() || bar->m_actualLength >= bar->m_meter.m_barClocks)
            return 0;
        return bar->m_meter.m_barClocks - bar->m_actualLength;
    }
}

// One planned rest.
struct CTrkBarRests::TPlannedRest
{
    std::int16_t clock = 0;
    std::int16_t valueIndex = 0;
    std::uint8_t dots = 0;
    std::uint8_t tupletActual = 0;
    std::uint8_t tupletNormal = 0;
};

// Live rests of the filter.
bool CTrkBarRests::GetNextRest (CBarItem*& item, TItemSV sv)
{
    return m_trkBar.GetNextItemOfType (item, REST_OBJ, sv);
}

// Three units for eighth-based and compound meters, else the unit.
int CTrkBarRests::GetBeatUnit() const
{
    const CBar* bar = m_trkBar.GetBar();
    if (bar == nullptr)
        return CLOCKS_PER_QUARTER;
    const TMeter& meter = bar->m_meter;
    const int unit = std::max (1, static_cast<int> (meter.m_beatClocks));
    if (meter.m_botNum == 8 || (meter.m_topNum % 3 == 0 && meter.m_botNum >= 8))
        return 3 * unit;
    return unit;
}

// Fills the voice's gaps (see the header).
bool CTrkBarRests::FillRests (TItemSV sv, int fromClock, bool hideEarlier, bool relayout)
{
    m_trkBar.LinkChain();
    m_trkBar.SortItems();
    int starts[MAX_GAPS] {};
    int ends[MAX_GAPS] {};
    TGapInfo infos[MAX_GAPS] {};

    const int count = FindGaps (sv, starts, ends, fromClock, infos);
    for (int i = 0; i < count; ++i)
        if (ends[i] - starts[i] >= 2 && ! FillGap (sv, starts[i], ends[i], hideEarlier, &infos[i]))
            return false;

    m_trkBar.SortItems();
    if (count == 0 || ! relayout)
        return true;
    m_trkBar.RecalcClocks (nullptr, nullptr);
    if (gPrefs.m_space)
        if (CBar* bar = m_trkBar.GetBar())
        {
            bar->BuildBeatChart();
            m_trkBar.LinkChain();
            CTrkBarLayout (m_trkBar).ArrangeItems (0);
        }
    return true;
}

// Finds the gaps of the voice (see the header).
int CTrkBarRests::FindGaps (TItemSV sv, int* starts, int* ends, int fromClock, TGapInfo* infos)
{
    const CBar* bar = m_trkBar.GetBar();
    const int barLength = m_trkBar.GetBarLength();
    int count = 0;
    auto addGap = [&] (int start, int end) {
        if (count >= MAX_GAPS)
            return false;
        starts[count] = start;
        ends[count] = end;
        ++count;
        return true;
    };

    if (fromClock < NO_CLOCK)
        DropRestsAfter (sv, fromClock);

    // The voice's notes and rests in order; a stretch before a head is a gap.
    double f = VoiceStart (bar);
    bool overlap = false;
    CBarItem* previousRest = nullptr;
    bool lastInTuplet = false;
    int groupEnd = 0;
    TGapInfo next {};
    CBarItem* head = nullptr;
    while (m_trkBar.GetNextHead (head, sv))
    {
        if (IsGraceHead (*head))
            continue;
        const int c = head->m_clock;
        const double l = GetHeadDuration (*head);
        const int reached = static_cast<int> (f + 0.0001);

        if (c < reached)
        {
            overlap = true;
            if (previousRest != nullptr)
            {
                f = previousRest->m_clock;
                previousRest->m_flags |= BAR_ITEM_DELETED;
                previousRest = nullptr;
            }
        }
        if (c > static_cast<int> (f + 0.0001))
        {
            const int start = static_cast<std::int16_t> (static_cast<int> (f + 0.0001));
            TGapInfo info = next;
            // The first gap before a tuplet that started earlier continues its group.
            if (count == 0 && GetTupletTop (*head) != 0)
            {
                const int span = static_cast<int> (GetTupletTop (*head) * l);
                if (span > 0 && c % span != 0)
                {
                    info.tupletActual = GetTupletTop (*head);
                    info.tupletNormal = GetTupletBot (*head);
                    info.valueIndex = AsRawHead (*head).GetValueIndex();
                    info.unit = static_cast<int> (l);
                    info.groupEnd = (c - c % span) + span;
                }
            }
            if (count < MAX_GAPS)
                infos[count] = info;
            addGap (start, c);
        }
        f = c + l;
        previousRest = (head->IsRest() && ! overlap) ? head : nullptr;

        // The next gap inherits this head's rhythm and tuplet group.
        next = TGapInfo {};
        next.tupletActual = GetTupletTop (*head);
        next.tupletNormal = GetTupletBot (*head);
        next.valueIndex = AsRawHead (*head).GetValueIndex();
        next.unit = static_cast<int> (l);
        lastInTuplet = next.tupletActual != 0;
        if (lastInTuplet)
        {
            groupEnd = TupletGroupEnd (c, l, next.tupletActual, next.tupletNormal, barLength);
            next.groupEnd = groupEnd;
        }
    }

    // A tuplet group left open is closed, within the bar. A group found to
    // end before the voice does (its start was off the grid of its span, as
    // a tremolo pair written as a ratio is) has nothing open: the voice's
    // end stays; nor is one closed past the bar line.
    groupEnd = std::min (groupEnd, barLength);
    if (lastInTuplet && static_cast<int> (f + 0.0001) < groupEnd)
    {
        if (count < MAX_GAPS)
            infos[count] = next;
        addGap (static_cast<int> (f + 0.0001), groupEnd);
        f = groupEnd;
    }

    // The rest of the bar.
    if (static_cast<int> (f + 0.4999) >= barLength || (count == 0 && f == 0.0))
        return count;
    int start = static_cast<int> (f + 0.0001);
    const int rem = start % CLOCKS_PER_QUARTER;
    if (rem == 119 || rem == 239 || rem == 479)
        ++start;
    if (count < MAX_GAPS)
        infos[count] = next;
    addGap (start, barLength);
    return count;
}

// Rests of the voice after fromClock go, except those of a running tuplet
// (the next plain note carries the same tuplet).
void CTrkBarRests::DropRestsAfter (TItemSV sv, int fromClock)
{
    CBarItem* rest = nullptr;
    while (GetNextRest (rest, sv))
    {
        if (IsGraceHead (*rest) || rest->m_clock <= fromClock)
            continue;
        if (GetTupletTop (*rest) != 0)
        {
            CBarItem* next = rest;
            bool following = false;
            while (m_trkBar.GetNextNote (next, sv))
                if (! IsGraceHead (*next))
                {
                    following = GetTupletTop (*next) == GetTupletTop (*rest) && GetTupletBot (*next) == GetTupletBot (*rest);
                    break;
                }
            if (following)
                continue;
        }
        rest->m_flags |= BAR_ITEM_DELETED;
    }
}

// The end clock of the tuplet group a head at clock c of length l belongs
// to: the first group start, stepping by the tuplet's normal span from the
// bar's start, whose grid holds c; else c's own span.
int CTrkBarRests::TupletGroupEnd (int c, double l, int actual, int normal, int barLength)
{
    const int span = static_cast<int> (actual * l);
    const int step = normal != 0 ? static_cast<int> (actual * l / normal) : span;
    int groupStart = span > 0 ? c - c % span : c;
    if (step > 0 && l > 0.0)
        for (int k = 0; k < barLength; k += step)
        {
            bool holds = false;
            for (double p = k; p < k + span; p += l)
                if (static_cast<int> (p + 0.0001) == c)
                {
                    holds = true;
                    break;
                }
            if (holds)
            {
                groupStart = k;
                break;
            }
        }
    return groupStart + span;
}

// Plans and creates the rests of one gap (see the header).
bool CTrkBarRests::FillGap (TItemSV sv, int start, int end, bool hideEarlier, TGapInfo* info)
{
    TGapInfo local {};
    TGapInfo& record = info != nullptr ? *info : local;
    TPlannedRest plan[MAX_PLANNED_RESTS];
    const int planned = PlanRests (start, end, record, plan);
    return CreatePlannedRests (sv, plan, planned, hideEarlier);
}

// Plans the rests of the gap [start, end]: from each clock the longest
// value up to the next beat (or beat pair on a beat), dotted when that
// fits, else on the grid of the running tuplet or of the gap's value, else
// as an odd tuplet; at most MAX_PLANNED_RESTS. Answers their number.
int CTrkBarRests::PlanRests (int start, int end, TGapInfo& record, TPlannedRest* plan)
{
    const int t = std::max (1, GetBeatUnit());
    double g = DottedDuration (record.valueIndex, record.dots, record.tupletActual, record.tupletNormal);
    int planned = 0;
    double v = start;
    while (v < end && planned < MAX_PLANNED_RESTS)
    {
        const int e = static_cast<int> (v);
        const int q = e / t;
        const int d = q * t;
        const int n = d + t;
        const int pairEnd = (q % 2 != 0) ? (q + 1) * t : (q + 2) * t;
        if (d >= record.groupEnd)
            record.tupletActual = 0;
        const bool tuplet = record.tupletActual != 0;

        int c = 0;
        if (e % t == 0 && ! tuplet)
            c = end >= pairEnd ? pairEnd : std::min (end, n);
        else if (! tuplet || record.valueIndex > QUARTER_NOTE_INDEX)
            c = std::min (end, n);
        else
            c = std::min (end, n + t);

        TPlannedRest rest;
        rest.clock = static_cast<std::int16_t> (e);
        rest.valueIndex = static_cast<std::int16_t> (LongestValueWithin (c - e));
        double f = gNoteDurations[rest.valueIndex];

        if (static_cast<int> (v + f) != c && c > e + f)
        {
            if (static_cast<int> (v + static_cast<int> (1.5 * f)) == c)
            {
                rest.dots = 1;
                f = static_cast<int> (1.5 * f);
            }
            else
            {
                bool shortened = false;
                while (static_cast<int> (v + g) > c && record.valueIndex < LAST_VALUE && g > 1.0)
                {
                    ++record.valueIndex;
                    g /= 2.0;
                    shortened = true;
                }
                if (shortened)
                    f = g;

                // The grid of the running tuplet (or of the value) from each beat.
                bool matched = false;
                const double step = g + 0.0001;
                for (int k = 0; k <= d && ! matched && g > 0.0; k += t)
                {
                    int steps = 0;
                    for (double p = k; p < end; p = k + ++steps * step)
                    {
                        if (static_cast<int> (p) > static_cast<int> (v))
                            break;
                        if (static_cast<int> (p) != static_cast<int> (v))
                            continue;
                        rest.valueIndex = static_cast<std::int16_t> (record.valueIndex);
                        rest.tupletActual = static_cast<std::uint8_t> (record.tupletActual);
                        rest.tupletNormal = static_cast<std::uint8_t> (record.tupletNormal);
                        f = step;
                        if (steps % 2 == 0 && (record.tupletActual % 3 != 0 || (steps + 1) % 3 != 0)
                            && p + 2 * f < c && p + 2 * f < end && rest.valueIndex > 0)
                        {
                            --rest.valueIndex;
                            f += step;
                        }
                        matched = true;
                        break;
                    }
                }
                if (! matched)
                    for (const int j : { 5, 7, 9, 11, 13 })
                        if (std::abs (static_cast<int> (v) + (static_cast<int> (f) * 8) / j - c) <= 1)
                        {
                            rest.valueIndex = static_cast<std::int16_t> (std::max (0, rest.valueIndex - 1));
                            rest.tupletActual = static_cast<std::uint8_t> (j);
                            rest.tupletNormal = 4;
                            f = c - v;
                            break;
                        }
            }
        }
        if (f <= 0.0)
            break;   // a plan that does not advance would never end
        plan[planned++] = rest;
        v += f;
    }

    return planned;
}

// Makes the planned rests, marked, each at the slot after the voice's last
// head before it (automatic spacing of an unlocked measure) or at its
// clock's slot; rests before gInsertClock are hidden with hideEarlier.
bool CTrkBarRests::CreatePlannedRests (TItemSV sv, const TPlannedRest* plan, int planned, bool hideEarlier)
{
    CBar* bar = m_trkBar.GetBar();
    const CTrack* track = m_trkBar.GetTrack();
    for (int i = 0; i < planned; ++i)
    {
        const TPlannedRest& p = plan[i];
        int slot = 0;
        if (gPrefs.m_space && bar != nullptr && ! bar->IsLocked())
        {
            CBarItem* h = nullptr;
            while (m_trkBar.GetNextHead (h, sv))
                if (! IsGraceHead (*h) && h->m_clock < p.clock)
                    slot = h->m_slot + 1;
        }
        else if (bar != nullptr)
            slot = bar->ClockToPos (p.clock, true);

        CBarItem* item = m_trkBar.CreateItem (REST_OBJ, p.clock);
        if (item == nullptr)
            return false;
        auto& rest = static_cast<CRest&> (*item);
        rest.IBarItem (sv.voice, p.clock, slot);
        rest.m_slot = static_cast<std::int16_t> (std::clamp (slot, -129, 1023));
        rest.SetStaff (std::max (0, sv.staff));
        rest.SetValueIndex (p.valueIndex);
        rest.SetNumDots (p.dots);
        rest.m_tupletTop = p.tupletActual;
        rest.m_tupletBot = p.tupletNormal;
        rest.SetRhythmFlag (CRawHead::HAS_TUPLET, p.tupletActual != 0);
        rest.SetMarked (true);
        CTrkBarVoices (m_trkBar).PositionRest (rest);

        // Tablature rests are shown as the track's staff flags ask; the flags
        // come with the track's staff settings, whose start value shows them.
        if (hideEarlier && p.clock < gInsertClock)
            rest.SetHidden (true);
        (void) track;
    }
    return true;
}
