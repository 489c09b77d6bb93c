#include "model/score/CBarTiming.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "notation/CTrkBarLayout.h"
#include "model/items/CurrentChain.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/ScoreLinks.h"
#include "model/score/ScoreSpacing.h"
#include "model/score/TSlotEntry.h"
#include "notation/CBeatChart.h"
#include "notation/PitchTables.h"
#include "prefs/TEngraverSettings.h"

#include <algorithm>
#include <cstring>

namespace
{
    // The most slots a measure's slot table holds.
    constexpr int MAX_SLOT_ENTRIES = 1024;

    // The end slot of a tuplet (int16 at 28).
    int TupletEndSlotOf (const CBarItem& item)
    {
        return item.GetRecordInt16 (TieTypeField::END_SLOT);
    }

    // The note-spacing value of a class (column 0).
    int SpacingOfClass (const CScore* score, int spacingClass)
    {
        return GetScoreNoteSpacing (score, spacingClass, false, false);
    }

    // Inserts an entry of a clock in ascending order; a clock already
    // present (or a full table) adds nothing.
    void InsertSlotClock (std::vector<TSlotEntry>& table, int clock, int space)
    {
        auto at = std::lower_bound (table.begin(), table.end(), clock,
                                    [] (const TSlotEntry& e, int c) { return e.clock < c; });
        if ((at != table.end() && at->clock == clock) || table.size() >= MAX_SLOT_ENTRIES)
            return;
        TSlotEntry entry {};
        entry.clock = static_cast<std::int16_t> (clock);
        entry.space = static_cast<std::int16_t> (space);
        table.insert (at, entry);
    }
}

// ---------------------------------------------------------------------------
// Content length and clocks.

// The longest content of any track's notes and rests in this measure.
int CBarTiming::Recalc()
{
    int longest = 0;
    const int numTracks = GetScoreNumTracks (m_bar.m_pScore);
    for (int t = 0; t < numTracks; ++t)
    {
        CTrack* track = GetScoreTrack (m_bar.m_pScore, t);
        CTrkBar* trkBar = track != nullptr ? track->GetTrkBar (m_bar.m_number) : nullptr;
        if (trkBar == nullptr || trkBar->m_pItems == nullptr)
            continue;
        int start = m_bar.m_meter.m_barClocks;
        int end = 0;
        bool pickupSkip = m_bar.IsPickup();
        const CBarItem* stacks[8][4] {};
        int depth[8] {};

        CItemArray& items = *trkBar->m_pItems;
        for (CBarItem* r = items.GetFirstRecord(); r != nullptr && r->m_type != EOB_OBJ; r = items.GetRecordAfter (r))
        {
            if (r->IsMarkedDeleted() || r->IsRawNote() || r->IsData() || (r->IsTempo() && r->IsHidden()))
                continue;
            if (pickupSkip && r->IsRest())
                continue;
            if (r->IsNote())
                pickupSkip = false;
            const int voice = r->GetVoice() & 7;
            if (r->IsTuplet())
            {
                if (depth[voice] < 4)
                    stacks[voice][depth[voice]++] = r;
                continue;
            }
            if (! r->IsNoteOrRest())
            {
                while (depth[voice] > 0 && TupletEndSlotOf (*stacks[voice][depth[voice] - 1]) <= r->m_slot)
                    --depth[voice];
                continue;
            }
            if (IsGraceHead (*r))
                continue;
            double d = GetHeadDuration (*r);
            if (GetTupletTop (*r) != 0)
            {
                // The enclosing tuplet shortens the inner one's notes by its own ratio.
                if (depth[voice] >= 2)
                {
                    const CBarItem& outer = *stacks[voice][depth[voice] - 2];
                    if (GetTupletTop (outer) != 0)
                        d = d * GetTupletBot (outer) / GetTupletTop (outer);
                }
                d += 0.0001;
            }
            if (depth[voice] > 0 && r->m_slot >= TupletEndSlotOf (*stacks[voice][depth[voice] - 1]))
                --depth[voice];
            start = std::min (start, static_cast<int> (r->m_clock));
            end = std::max (end, static_cast<int> (r->m_clock + d));
        }
        if (end != 0)
            longest = std::max (longest, end - start);
    }
    m_bar.m_actualLength = static_cast<std::int16_t> ((m_bar.IsPickup() && longest != 0)
                                                          ? longest
                                                          : std::max (longest, static_cast<int> (m_bar.m_meter.m_barClocks)));
    return m_bar.m_actualLength;
}

// The duration of the last head before the position, or the beats of the
// guitar frames before it; a linear clock when there is neither.
int CBarTiming::ClockOfItem (int track, TItemSV filter, int position)
{
    int result = 0;
    bool found = false;
    const CTrack* owner = GetScoreTrack (m_bar.m_pScore, track);
    CTrkBar* trkBar = owner != nullptr ? const_cast<CTrack*> (owner)->GetTrkBar (m_bar.m_number) : nullptr;
    if (trkBar != nullptr && trkBar->m_pItems != nullptr)
    {
        CItemArray& items = *trkBar->m_pItems;
        for (CBarItem* r = items.GetFirstRecord(); r != nullptr && r->m_type != EOB_OBJ; r = items.GetRecordAfter (r))
        {
            if (! r->IsNoteOrRest() || IsGraceHead (*r) || ! r->PassesFilter (filter))
                continue;
            found = true;
            if (r->m_slot >= position)
                break;
            result = static_cast<std::int16_t> (static_cast<int> (GetHeadDuration (*r)));
        }
        if (result == 0)
        {
            const TItemSV frames { 0, -1 };
            for (CBarItem* r = items.GetFirstRecord(); r != nullptr && r->m_type != EOB_OBJ; r = items.GetRecordAfter (r))
            {
                if (! r->IsGuitarFrame() || ! r->PassesFilter (frames))
                    continue;
                found = true;
                if (r->m_slot >= position)
                    break;
                result += m_bar.m_meter.m_beatClocks;
            }
        }
    }
    if (found)
        return result;
    // A position is turned into a clock: position × L / 1024, rounded.
    return (position * m_bar.GetLength() + 512) / 1024;
}

// A clock's position: on the beat chart, or linear without one.
int CBarTiming::ClockToPos (int clock, bool exact)
{
    const CBeatChart* chart = m_bar.GetBeatChart();
    if (clock < 0 || chart == nullptr)
    {
        const int p = m_bar.ClockToFraction (clock);
        return chart != nullptr && chart->GetNumPulses() > 0 ? chart->GetPulse (0).slot + p : p;
    }
    return chart->ClockToPos (clock, m_bar.m_meter, m_bar.GetLength(), exact);
}

// Snaps a position to the chart's clocks; without a chart the position is
// spread linearly over the measure.
int CBarTiming::PosToClock (int position)
{
    const int length = m_bar.GetLength();
    if (const CBeatChart* chart = m_bar.GetBeatChart(); chart != nullptr && chart->GetNumPulses() > 0)
        return chart->SlotToClock (position, length, true);
    return (position * length + 512) / 1024;
}

// Runs the track-bars' marked-item update with beam flags 1.
void CBarTiming::UpdateMarkedItems()
{
    const int numTracks = GetScoreNumTracks (m_bar.m_pScore);
    for (int t = 0; t < numTracks; ++t)
        if (CTrack* track = GetScoreTrack (m_bar.m_pScore, t))
            if (CTrkBar* trkBar = track->GetTrkBar (m_bar.m_number))
                trkBar->UpdateMarkedItems (1);
}

// ---------------------------------------------------------------------------
// The beat chart.

// Replaces the beat chart by a new one of n slots; filled pulses are a beat
// apart and take the score's note spacing of the beat's class (200 without a score).
bool CBarTiming::NewBeatChart (int numSlots, bool fill)
{
    numSlots = std::clamp (numSlots, 1, static_cast<int> (CBeatChart::MAX_PULSES));
    if (CBeatChart* old = m_bar.GetBeatChart())
        m_bar.m_pItems->RemoveBytes (old);

    std::vector<std::uint8_t> storage (static_cast<std::size_t> (CBeatChart::SizeForPulses (numSlots)), 0);
    auto* chart = reinterpret_cast<CBeatChart*> (storage.data());
    const CBeatChart blank;
    std::memcpy (chart->GetBytes(), blank.GetBytes(), sizeof (CBeatChart));
    chart->m_numPulses = static_cast<std::int16_t> (numSlots);
    chart->SetLength (CBeatChart::SizeForPulses (numSlots));
    if (fill)
    {
        const int beatClocks = m_bar.m_meter.m_beatClocks;
        const int space = GetScoreNoteSpacing (m_bar.m_pScore, CBeatChart::NoteSpacingClass (beatClocks), false, false);
        chart->InitPulses (space, beatClocks);
    }
    return m_bar.AddBarItem (*chart) != nullptr;
}

// The current track-bar, staff and track.
CBarTiming::TSavedChain CBarTiming::SaveChain()
{
    return { gCurTrkBar, gCurStaff, gCurTrack };
}

// Puts the saved track-bar, staff and track back.
void CBarTiming::RestoreChain (const TSavedChain& saved)
{
    gCurTrkBar = saved.trkBar;
    gCurStaff = saved.staff;
    gCurTrack = saved.track;
}

// Every note and rest that is not a grace note gives its clock; a guitar
// frame only in a track-bar without notes or rests.
bool CBarTiming::CollectSlotClocks (std::vector<TSlotEntry>& table, int& firstClock)
{
    bool frameFlag = false;
    const int numTracks = GetScoreNumTracks (m_bar.m_pScore);
    for (int t = 0; t < numTracks; ++t)
    {
        CTrack* track = GetScoreTrack (m_bar.m_pScore, t);
        CTrkBar* trkBar = track != nullptr ? track->GetTrkBar (m_bar.m_number) : nullptr;
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        trkBar->RecalcClocks (nullptr, nullptr);
        const std::vector<CBarItem*> live = trkBar->GetItems()->GetLiveRecords();
        const bool hasHeads = std::any_of (live.begin(), live.end(), [] (const CBarItem* r) { return r->IsNoteOrRest(); });
        for (const CBarItem* r : live)
        {
            bool contributes = false;
            if (r->IsNoteOrRest())
                contributes = ! IsGraceHead (*r);
            else if (r->IsGuitarFrame())
            {
                frameFlag = ! hasHeads;
                contributes = ! hasHeads;
            }
            if (! contributes)
                continue;
            if (firstClock < 0)
                firstClock = r->m_clock;
            InsertSlotClock (table, r->m_clock, 0);
        }
    }
    return frameFlag;
}

// Beats the content leaves empty get slots of their own; a measure without
// clocks gets a slot per pulse.
void CBarTiming::AddBeatSlots (std::vector<TSlotEntry>& table, bool frameFlag, int pulse, int beatClocks)
{
    const int barClocks = m_bar.m_meter.m_barClocks;
    if (frameFlag || m_bar.m_actualLength < barClocks)
    {
        const int spacingClass = std::clamp (CLOCKS_PER_QUARTER / beatClocks + 2, 0, SIXTY_FOURTH_NOTE_INDEX);
        const int space = SpacingOfClass (m_bar.m_pScore, spacingClass);
        int r = m_bar.IsPickup() ? barClocks - m_bar.m_actualLength : 0;
        std::size_t walk = 0;
        while (r < barClocks && pulse > 0 && table.size() < MAX_SLOT_ENTRIES)
        {
            if (walk < table.size() && table[walk].clock == r)
            {
                r += pulse;
                ++walk;
            }
            else if (walk < table.size() && table[walk].clock < r)
                ++walk;
            else
            {
                TSlotEntry entry {};
                entry.clock = static_cast<std::int16_t> (r);
                entry.space = static_cast<std::int16_t> (space);
                table.insert (table.begin() + static_cast<std::ptrdiff_t> (walk), entry);
                r += pulse;
                ++walk;
            }
        }
    }
    else if (table.empty() && barClocks > 0 && pulse > 0)
    {
        const int space = SpacingOfClass (m_bar.m_pScore, QUARTER_NOTE_INDEX);
        for (int c = 0; c < barClocks && table.size() < MAX_SLOT_ENTRIES; c += pulse)
            InsertSlotClock (table, c, space);
    }
}

// The track-bars of shown staves that are not tablature state their room.
void CBarTiming::MeasureTrackRoom (std::vector<TSlotEntry>& table)
{
    const CLine* line = m_bar.GetLine();
    const int numTracks = GetScoreNumTracks (m_bar.m_pScore);
    for (int t = 0; t < numTracks; ++t)
    {
        CTrack* track = GetScoreTrack (m_bar.m_pScore, t);
        CTrkBar* trkBar = track != nullptr ? track->GetTrkBar (m_bar.m_number) : nullptr;
        if (trkBar == nullptr || track->IsTablature() || (track->m_viewFlags & CTrack::HIDDEN) != 0)
            continue;
        const CStaff* staff = line != nullptr ? line->GetStaff (t) : nullptr;
        if (staff != nullptr && ! staff->IsVisible())
            continue;
        CTrkBarLayout (*trkBar).MeasureSlots (table.data(), static_cast<int> (table.size()));
    }
}

// The total width: spaces and gaps, defaults for slots nobody measured; the
// end-of-bar space is folded into the last slot unless it keeps its own.
int CBarTiming::SumSlotWidths (std::vector<TSlotEntry>& table, int firstClock)
{
    const int quarterSpace = SpacingOfClass (m_bar.m_pScore, QUARTER_NOTE_INDEX);
    int sum = 0;
    for (TSlotEntry& entry : table)
    {
        bool takesDefault = true;
        if (m_bar.IsPickup())
        {
            if (entry.clock == firstClock && firstClock != 0)
                entry.gap = static_cast<std::int16_t> (std::max (0, entry.gap - 25));
            if (entry.clock < firstClock)
            {
                entry.space = 1;
                takesDefault = false;
            }
        }
        if (takesDefault && entry.space == 0)
            entry.space = static_cast<std::int16_t> (quarterSpace);
        sum += entry.space + entry.gap;
    }
    sum += table[0].trailingSpace;

    TSlotEntry& last = table.back();
    if ((last.endFlag & 0xFF) == 0)
    {
        const int e = gEngraver.endOfBarSpace;
        last.space = static_cast<std::int16_t> (std::max (std::max (static_cast<int> (last.space), e + 100) - e, e));
        sum -= e;
    }
    return sum;
}

// Every track-bar's items move onto the chart; the first slot's position is kept.
void CBarTiming::ArrangeTrackItems()
{
    m_bar.LinkChain();
    const int numTracks = GetScoreNumTracks (m_bar.m_pScore);
    for (int t = 0; t < numTracks; ++t)
        if (CTrack* track = GetScoreTrack (m_bar.m_pScore, t))
            if (CTrkBar* trkBar = track->GetTrkBar (m_bar.m_number))
                CTrkBarLayout (*trkBar).ArrangeItems (0);
    if (CBeatChart* placed = m_bar.GetBeatChart(); placed != nullptr && placed->GetNumPulses() > 0)
        m_bar.m_firstSlotPos = placed->GetPulse (0).slot;
}

// Builds the beat chart: the clocks, the empty beats, the tracks' room, the
// chart laid out from the total, the items moved onto it.
bool CBarTiming::BuildBeatChart()
{
    if (m_bar.IsLocked())
        return true;
    if (m_bar.m_width == 0)
        m_bar.m_width = CBar::DEFAULT_WIDTH;

    const TSavedChain saved = SaveChain();
    m_bar.LinkItems();
    m_bar.LinkChain();

    const int barClocks = m_bar.m_meter.m_barClocks;
    // A meter read with zero counts must not divide by zero.
    const int pulse = barClocks / std::max (1, static_cast<int> (m_bar.m_meter.m_numPulses));
    const int beatClocks = std::max (1, static_cast<int> (m_bar.m_meter.m_beatClocks));
    if (m_bar.m_actualLength != barClocks)
        Recalc();

    std::vector<TSlotEntry> table;
    int firstClock = -1;
    const bool frameFlag = CollectSlotClocks (table, firstClock);
    AddBeatSlots (table, frameFlag, pulse, beatClocks);

    const int n = static_cast<int> (table.size());
    for (int i = 0; i < n; ++i)
        table[static_cast<std::size_t> (i)].index = static_cast<std::int16_t> (i);
    if (! NewBeatChart (std::max (n, 1), false))
        return false;
    if (n == 0)
    {
        // A measure without clocks keeps a single even slot.
        if (CBeatChart* chart = m_bar.GetBeatChart())
            chart->InitPulses (SpacingOfClass (m_bar.m_pScore, QUARTER_NOTE_INDEX), beatClocks);
        m_bar.LinkChain();
        RestoreChain (saved);
        return true;
    }

    MeasureTrackRoom (table);
    const int sum = SumSlotWidths (table, firstClock);
    m_bar.m_firstSlotSpace = table[0].gap;
    m_bar.m_bcWidth = static_cast<std::int16_t> (sum);
    m_bar.m_naturalWidth = sum;

    const CScore* score = m_bar.m_pScore;
    const bool centerSingle = score != nullptr && score->m_settings.centerSingleNotes;
    if (CBeatChart* chart = m_bar.GetBeatChart())
        chart->InitFromMeter (table.data(), n, sum, centerSingle);

    ArrangeTrackItems();
    RestoreChain (saved);
    return true;
}
