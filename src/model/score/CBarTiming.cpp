#include "model/score/CBarTiming.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/NoteCodeLinks.h"
#include "model/items/CurrentChain.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CBar.h"
#include "model/score/CBeatChartCache.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/ScoreLinks.h"
#include "model/score/ScoreSpacing.h"
#include "model/score/TSlotEntry.h"
#include "model/score/CBeatChart.h"
#include "music/PitchTables.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TNoteSpacing.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
    // The most slots a measure's slot table holds.
    constexpr int MAX_SLOT_ENTRIES = 1024;
    // The slot table's room at the start of a build.
    constexpr std::size_t SLOT_TABLE_START = 16;

    // The end slot of a tuplet (int16 at 28).
    int TupletEndSlotOf (const CBarItem& item)
    {
        return item.GetRecordInt16 (TieTypeField::END_SLOT);
    }

    // The staff and voice of an item as one index, 0-63.
    int SVCodeOf (const CBarItem& item)
    {
        return (item.GetStaff() & 7) * 8 + (item.GetVoice() & 7);
    }

    // The clock of the first note of every staff and voice of a track-bar's
    // records (graces counted); -1 where a voice has no note.
    std::array<int, 64> FirstNoteClocks (CItemArray& items)
    {
        std::array<int, 64> clocks;
        clocks.fill (-1);
        for (CBarItem* r = items.GetFirstRecord(); r != nullptr && r->m_type != EOB_OBJ; r = items.GetRecordAfter (r))
            if (! r->IsMarkedDeleted() && r->IsNote())
            {
                int& clock = clocks[static_cast<std::size_t> (SVCodeOf (*r))];
                clock = clock < 0 ? r->m_clock : std::min (clock, static_cast<int> (r->m_clock));
            }
        return clocks;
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
        const std::array<int, 64> firstNotes = pickupSkip ? FirstNoteClocks (items) : std::array<int, 64> {};
        for (CBarItem* r = items.GetFirstRecord(); r != nullptr && r->m_type != EOB_OBJ; r = items.GetRecordAfter (r))
        {
            if (r->IsMarkedDeleted() || r->IsRawNote() || r->IsData() || (r->IsTempo() && r->IsHidden()))
                continue;
            // A pickup's rests count only as the rests its music begins
            // with: those that end by the first note of their staff and
            // voice. A voice that only rests (another part's rest through
            // the pickup) leaves the pickup as short as its notes.
            if (pickupSkip && r->IsRest()
                && r->m_clock + GetHeadDuration (*r) > firstNotes[static_cast<std::size_t> (SVCodeOf (*r))] + 0.5)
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

// The measure's parts in the score's cache, dropped when the settings or
// the tracks changed; every part starts the build as not taken over.
CBarTiming::TMeasureParts* CBarTiming::GetKeptParts()
{
    CScore* score = m_bar.m_pScore;
    if (score == nullptr || ! score->m_chartCache.IsEnabled())
        return nullptr;
    TMeasureParts& parts = score->m_chartCache.At (m_bar.m_number);
    const std::uint64_t settings = DigestSettings();
    const auto numTracks = static_cast<std::size_t> (std::max (0, GetScoreNumTracks (score)));
    if (parts.context != settings || parts.tracks.size() != numTracks)
    {
        parts = TMeasureParts {};
        parts.context = settings;
        parts.tracks.resize (numTracks);
    }
    for (TTrackPart& part : parts.tracks)
        part.reused = false;
    return &parts;
}

// The meter and pickup, the note spacing, the engraver gap and the held
// note values the passes read, and each track's type (its staves).
std::uint64_t CBarTiming::DigestSettings() const
{
    CScore* score = m_bar.m_pScore;
    const int numTracks = GetScoreNumTracks (score);
    const int flags[] = { m_bar.IsPickup() ? 1 : 0, gRaziroFontSetActive ? 1 : 0, gEngraver.barToOther, gHoldNoteValues,
                          numTracks, m_bar.m_number };
    std::uint64_t h = CBeatChartCache::Digest (&m_bar.m_meter, sizeof (TMeter), 0);
    h = CBeatChartCache::Digest (flags, sizeof (flags), h);
    if (score != nullptr)
    {
        TNoteSpacing spacing;
        score->GetNoteSpacingTable (spacing);
        h = CBeatChartCache::Digest (&spacing, sizeof (spacing), h);
    }
    for (int t = 0; t < numTracks; ++t)
    {
        const CTrack* track = GetScoreTrack (score, t);
        const int type = track != nullptr ? track->m_trackType : -1;
        h = CBeatChartCache::Digest (&type, sizeof (type), h);
    }
    return h;
}

// Every note and rest that is not a grace note gives its clock; a guitar
// frame only in a track-bar without notes or rests. A settled track-bar
// gives the clocks it gave before, and its clock pass's effect on the
// measure's length is repeated.
bool CBarTiming::CollectSlotClocks (std::vector<TSlotEntry>& table, int& firstClock, TMeasureParts* parts)
{
    bool frameFlag = false;
    const int numTracks = GetScoreNumTracks (m_bar.m_pScore);
    for (int t = 0; t < numTracks; ++t)
    {
        CTrack* track = GetScoreTrack (m_bar.m_pScore, t);
        CTrkBar* trkBar = track != nullptr ? track->GetTrkBar (m_bar.m_number) : nullptr;
        TTrackPart* part = parts != nullptr ? &parts->tracks[static_cast<std::size_t> (t)] : nullptr;
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
        {
            if (part != nullptr)
                *part = TTrackPart {};
            continue;
        }
        if (part != nullptr && part->settled && part->trkBar == trkBar && CBeatChartCache::DigestTrkBar (*trkBar) == part->digest)
        {
            part->reused = true;
            trkBar->ReachBarLength (part->endClock);
            if (part->hasFrame)
                frameFlag = part->frameFlag;
            for (const std::int16_t clock : part->clocks)
            {
                if (firstClock < 0)
                    firstClock = clock;
                InsertSlotClock (table, clock, 0);
            }
            continue;
        }
        if (part != nullptr)
        {
            *part = TTrackPart {};
            part->trkBar = trkBar;
            part->digest = CBeatChartCache::DigestTrkBar (*trkBar);
        }
        CollectTrackClocks (*trkBar, table, firstClock, frameFlag, part);
    }
    return frameFlag;
}

// The clock pass, then the clocks of the heads (and of frames without heads).
void CBarTiming::CollectTrackClocks (CTrkBar& trkBar, std::vector<TSlotEntry>& table, int& firstClock, bool& frameFlag,
                                     TTrackPart* part)
{
    int endClock = 0;
    trkBar.RecalcClocks (nullptr, nullptr, &endClock);
    if (part != nullptr)
    {
        const std::uint64_t after = CBeatChartCache::DigestTrkBar (trkBar);
        part->settled = after == part->digest;
        part->digest = after;
        part->endClock = endClock;
    }
    const std::vector<CBarItem*> live = trkBar.GetItems()->GetLiveRecords();
    const bool hasHeads = std::any_of (live.begin(), live.end(), [] (const CBarItem* r) { return r->IsNoteOrRest(); });
    for (const CBarItem* r : live)
    {
        bool contributes = false;
        if (r->IsNoteOrRest())
            contributes = ! IsGraceHead (*r);
        else if (r->IsGuitarFrame())
        {
            frameFlag = ! hasHeads;
            // A chord symbol over a held note stands at its own beat: its
            // clock is a column of the measure as a head's is.
            contributes = true;
            if (part != nullptr)
            {
                part->hasFrame = true;
                part->frameFlag = ! hasHeads;
            }
        }
        if (! contributes)
            continue;
        if (firstClock < 0)
            firstClock = r->m_clock;
        InsertSlotClock (table, r->m_clock, 0);
        if (part != nullptr)
            part->clocks.push_back (r->m_clock);
    }
    if (part != nullptr)
        part->clocks.shrink_to_fit();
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

// The track-bars of shown staves that are not tablature state their room;
// a settled one measured against the same clocks gives its kept room.
void CBarTiming::MeasureTrackRoom (std::vector<TSlotEntry>& table, TMeasureParts* parts, bool sameClocks)
{
    const CLine* line = m_bar.GetLine();
    const int numTracks = GetScoreNumTracks (m_bar.m_pScore);
    std::vector<TSlotEntry> own;
    for (int t = 0; t < numTracks; ++t)
    {
        CTrack* track = GetScoreTrack (m_bar.m_pScore, t);
        CTrkBar* trkBar = track != nullptr ? track->GetTrkBar (m_bar.m_number) : nullptr;
        TTrackPart* part = parts != nullptr ? &parts->tracks[static_cast<std::size_t> (t)] : nullptr;
        const CStaff* staff = line != nullptr ? line->GetStaff (t) : nullptr;
        if (trkBar == nullptr || track->IsTablature() || (track->m_viewFlags & CTrack::HIDDEN) != 0
            || (staff != nullptr && ! staff->IsVisible()))
        {
            if (part != nullptr)
                part->measured = false;
            continue;
        }
        if (part == nullptr || part->trkBar != trkBar)
        {
            if (gNoteCodeLinks.measureSlots != nullptr)
                gNoteCodeLinks.measureSlots (*trkBar, table.data(), static_cast<int> (table.size()));
            continue;
        }
        if (! (part->reused && part->measured && sameClocks))
        {
            MeasureTrackPart (*trkBar, table, *part, own);
            const std::uint64_t after = CBeatChartCache::DigestTrkBar (*trkBar);
            part->settled = part->settled && after == part->digest;
            part->digest = after;
        }
        MergeTrackRoom (table, *part);
    }
}

// The track-bar raises a table of the same clocks whose room starts below
// any value, so that the room kept is exactly what it asked for.
void CBarTiming::MeasureTrackPart (CTrkBar& trkBar, const std::vector<TSlotEntry>& table, TTrackPart& part,
                                   std::vector<TSlotEntry>& own)
{
    own.resize (table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        own[i] = TSlotEntry {};
        own[i].index = table[i].index;
        own[i].clock = table[i].clock;
        own[i].space = CBeatChartCache::NO_ROOM;
        own[i].gap = CBeatChartCache::NO_ROOM;
    }
    if (gNoteCodeLinks.measureSlots != nullptr)
        gNoteCodeLinks.measureSlots (trkBar, own.data(), static_cast<int> (own.size()));
    part.room.resize (own.size());
    for (std::size_t i = 0; i < own.size(); ++i)
        part.room[i] = { own[i].space, own[i].gap, own[i].endFlag };
    part.trailingSpace = own.empty() ? 0 : own[0].trailingSpace;
    part.measured = true;
}

// The larger space and gap, the end flag where set and a trailing space
// asked for (the last track-bar that asks for one sets it).
void CBarTiming::MergeTrackRoom (std::vector<TSlotEntry>& table, const TTrackPart& part)
{
    const std::size_t n = std::min (table.size(), part.room.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        const CBeatChartCache::TRoom& room = part.room[i];
        table[i].space = std::max (table[i].space, room.space);
        table[i].gap = std::max (table[i].gap, room.gap);
        if ((room.endFlag & 0xFF) != 0)
            table[i].endFlag = room.endFlag;
    }
    if (n > 0 && part.trailingSpace != 0)
        table[0].trailingSpace = part.trailingSpace;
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

// Every track-bar's items move onto the chart, but a settled one on a chart
// that came out as it was (when its arrangement reads nothing else); the
// first slot's position is kept.
void CBarTiming::ArrangeTrackItems (TMeasureParts* parts, bool sameChart)
{
    m_bar.LinkChain();
    const int numTracks = GetScoreNumTracks (m_bar.m_pScore);
    for (int t = 0; t < numTracks; ++t)
    {
        CTrack* track = GetScoreTrack (m_bar.m_pScore, t);
        CTrkBar* trkBar = track != nullptr ? track->GetTrkBar (m_bar.m_number) : nullptr;
        if (trkBar == nullptr)
            continue;
        TTrackPart* part = parts != nullptr ? &parts->tracks[static_cast<std::size_t> (t)] : nullptr;
        if (part != nullptr && part->trkBar != trkBar)
            part = nullptr;
        if (part != nullptr && sameChart && part->reused && part->settled && ! part->arrangesAlways)
            continue;
        if (gNoteCodeLinks.arrangeItems != nullptr)
            gNoteCodeLinks.arrangeItems (*trkBar);
        if (part != nullptr)
        {
            const std::uint64_t after = CBeatChartCache::DigestTrkBar (*trkBar);
            part->settled = part->settled && after == part->digest;
            part->digest = after;
            part->arrangesAlways = gNoteCodeLinks.arrangeReadsBeyond != nullptr && gNoteCodeLinks.arrangeReadsBeyond (*trkBar);
        }
    }
    if (CBeatChart* placed = m_bar.GetBeatChart(); placed != nullptr && placed->GetNumPulses() > 0)
        m_bar.m_firstSlotPos = placed->GetPulse (0).slot;
}

// The chart's record, then the measure's meter and content length, which
// clock-to-position conversions read besides the chart; the vector's
// storage is reused, as a build keeps these bytes for every measure.
void CBarTiming::WriteChartBytes (std::vector<std::uint8_t>& bytes) const
{
    const CBeatChart* chart = m_bar.GetBeatChart();
    const std::size_t chartLength = chart != nullptr && chart->m_length > 0 ? static_cast<std::size_t> (chart->m_length) : 0;
    bytes.resize (chartLength + sizeof (TMeter) + 2);
    if (chartLength > 0)
        std::memcpy (bytes.data(), chart->GetBytes(), chartLength);
    std::memcpy (bytes.data() + chartLength, &m_bar.m_meter, sizeof (TMeter));
    const auto length = static_cast<std::uint16_t> (m_bar.m_actualLength);
    bytes[chartLength + sizeof (TMeter)] = static_cast<std::uint8_t> (length & 0xFF);
    bytes[chartLength + sizeof (TMeter) + 1] = static_cast<std::uint8_t> (length >> 8);
}

// Compared where they lie, without writing the bytes out.
bool CBarTiming::ChartBytesEqual (const std::vector<std::uint8_t>& kept) const
{
    const CBeatChart* chart = m_bar.GetBeatChart();
    const std::size_t chartLength = chart != nullptr && chart->m_length > 0 ? static_cast<std::size_t> (chart->m_length) : 0;
    if (kept.size() != chartLength + sizeof (TMeter) + 2)
        return false;
    if (chartLength > 0 && std::memcmp (kept.data(), chart->GetBytes(), chartLength) != 0)
        return false;
    if (std::memcmp (kept.data() + chartLength, &m_bar.m_meter, sizeof (TMeter)) != 0)
        return false;
    const auto length = static_cast<std::uint16_t> (m_bar.m_actualLength);
    return kept[chartLength + sizeof (TMeter)] == static_cast<std::uint8_t> (length & 0xFF)
        && kept[chartLength + sizeof (TMeter) + 1] == static_cast<std::uint8_t> (length >> 8);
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

    TMeasureParts* parts = GetKeptParts();
    // Room for the clocks of most measures at once: the table is not grown
    // one clock at a time in every build.
    std::vector<TSlotEntry> table;
    table.reserve (SLOT_TABLE_START);
    int firstClock = -1;
    const bool frameFlag = CollectSlotClocks (table, firstClock, parts);
    AddBeatSlots (table, frameFlag, pulse, beatClocks);
    std::vector<std::int16_t> slotClocks (table.size());
    std::transform (table.begin(), table.end(), slotClocks.begin(), [] (const TSlotEntry& e) { return e.clock; });
    const bool sameClocks = parts != nullptr && slotClocks == parts->slotClocks;

    const int n = static_cast<int> (table.size());
    for (int i = 0; i < n; ++i)
        table[static_cast<std::size_t> (i)].index = static_cast<std::int16_t> (i);
    // Until this build is through, nothing is known to be measured or
    // arranged against any clocks or chart.
    std::vector<std::uint8_t> lastChart;
    if (parts != nullptr)
    {
        lastChart = std::move (parts->chart);
        parts->chart.clear();
        parts->slotClocks.clear();
    }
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

    MeasureTrackRoom (table, parts, sameClocks);
    const int sum = SumSlotWidths (table, firstClock);
    m_bar.m_firstSlotSpace = table[0].gap;
    m_bar.m_bcWidth = static_cast<std::int16_t> (sum);
    m_bar.m_naturalWidth = sum;

    const CScore* score = m_bar.m_pScore;
    const bool centerSingle = score != nullptr && score->m_settings.centerSingleNotes;
    if (CBeatChart* chart = m_bar.GetBeatChart())
        chart->InitFromMeter (table.data(), n, sum, centerSingle);

    const bool sameChart = parts != nullptr && ! lastChart.empty() && ChartBytesEqual (lastChart);
    ArrangeTrackItems (parts, sameChart);
    if (parts != nullptr)
    {
        parts->slotClocks = std::move (slotClocks);
        WriteChartBytes (lastChart);
        parts->chart = std::move (lastChart);
    }
    RestoreChain (saved);
    return true;
}
