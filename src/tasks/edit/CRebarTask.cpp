#include "tasks/edit/CRebarTask.h"

#include "items/CTrkBarRepair.h"
#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/AutoBeam.h"
#include "notation/CRawHead.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarRests.h"

#include <algorithm>
#include <cstring>

namespace
{
    constexpr int BAR_END = 0x7fff;

    // MIDI data keeps its record as it is.
    bool IsMidiData (const CBarItem& item)
    {
        const int type = static_cast<int> (item.m_type);
        return type >= 170 && type <= 175;
    }

    // The clocks a measure really holds and the ones it should.
    int NominalOf (CBar& bar)
    {
        return std::max<int> (1, bar.m_meter.m_barClocks);
    }
}

// See the header.
void CRebarTask::DoIt()
{
    if (m_pScore == nullptr || m_pScore->GetNumBars() == 0 || m_pScore->GetNumTracks() == 0)
        return;
    CScore& score = *m_pScore;
    m_bRepaintAll = true;
    const int numTracks = score.GetNumTracks();
    const int current = std::clamp (score.m_context.m_measure, 0, score.GetNumBars() - 1);
    // Each measure is saved before its length is worked out again, so that
    // an undo gives back even a stale length.
    if (! SaveRange (0, current, numTracks - 1, current))
        ThrowMemoryError();
    int start = current;
    score.GetBar (start)->Recalc();
    while (score.GetBar (start)->IsPickup() && start < score.GetNumBars() - 1)
    {
        if (! SaveBar (++start))
            ThrowMemoryError();
        score.GetBar (start)->Recalc();
    }
    CBar& first = *score.GetBar (start);
    if (first.m_actualLength == NominalOf (first))
    {
        // Nothing to deal out: an undo step here would undo nothing.
        m_bAddToUndo = false;
        return;
    }
    // Measures may be appended: every array is given back by an undo.
    if (! SaveAll())
        ThrowMemoryError();

    // The run: until the contents and the lengths balance again.
    int balance = 0;
    int last = start;
    for (int b = start; b < score.GetNumBars(); ++b)
    {
        if (! SaveBar (b))
            ThrowMemoryError();
        CBar& bar = *score.GetBar (b);
        bar.Recalc();
        balance += std::max<int> (bar.m_actualLength, 0) - NominalOf (bar);
        last = b;
        if (balance == 0)
            break;
    }
    m_firstBar = start;
    for (int b = start; b <= last; ++b)
    {
        if (! SaveBar (b))
            ThrowMemoryError();
        for (int t = 0; t < numTracks; ++t)
        {
            score.GetTrkBar (t, b)->RecalcClocks (nullptr, nullptr);
            if (! SaveTrkBar (t, b))
                ThrowMemoryError();
        }
    }
    TakeOutItems (start, last);

    const int barsBefore = score.GetNumBars();
    while (balance > 0)
    {
        if (score.AppendBar() == nullptr)
            ThrowMemoryError();
        balance -= NominalOf (*score.GetBar (score.GetNumBars() - 1));
        ++last;
    }

    for (m_track = 0; m_track < numTracks; ++m_track)
    {
        m_destBar = start;
        m_destOffset = 0;
        for (const TSourceItem& source : m_sources[static_cast<size_t> (m_track)])
            if (! PlaceItemAtClock (source))
                ThrowMemoryError();
    }
    const bool grown = score.GetNumBars() > barsBefore;
    // Only the run's measures (and those appended) were dealt out again;
    // the measures after a run that balances are left as they are.
    if (grown)
        last = score.GetNumBars() - 1;
    for (int t = 0; t < numTracks; ++t)
        for (int b = start; b <= last; ++b)
            RepairTrkBar (t, b);
    for (int b = start; b <= last; ++b)
        if (! score.GetBar (b)->BuildBeatChart())
            ThrowMemoryError();
    score.RecalcBars();
    score.SetCurPosition (score.m_context.m_track, score.m_context.m_staff, current, -1);
}

// See the header.
bool CRebarTask::HasWork (CScore& score)
{
    if (score.GetNumBars() == 0 || score.GetNumTracks() == 0)
        return false;
    int index = std::clamp (score.m_context.m_measure, 0, score.GetNumBars() - 1);
    while (true)
    {
        CBar& bar = *score.GetBar (index);
        const std::int16_t stored = bar.m_actualLength;
        bar.Recalc();
        const int actual = bar.m_actualLength;
        bar.m_actualLength = stored;
        if (! bar.IsPickup() || index == score.GetNumBars() - 1)
            return actual != NominalOf (bar);
        ++index;
    }
}

// Each item's time counted from the run's start with the lengths the
// measures before it really had; the track-bars are left empty.
void CRebarTask::TakeOutItems (int first, int last)
{
    CScore& score = *m_pScore;
    m_sources.assign (static_cast<size_t> (score.GetNumTracks()), {});
    std::vector<int> offsets;
    int offset = 0;
    for (int b = first; b <= last; ++b)
    {
        offsets.push_back (offset);
        offset += std::max<int> (score.GetBar (b)->m_actualLength, 0);
    }
    for (int t = 0; t < score.GetNumTracks(); ++t)
        for (int b = first; b <= last; ++b)
        {
            CTrkBar& trkBar = *score.GetTrkBar (t, b);
            if (trkBar.m_pItems == nullptr)
                continue;
            // Positions kept in 1024ths of the measure count with the length
            // the measure really has.
            const int length = std::max<int> (score.GetBar (b)->m_actualLength, 1);
            // A short pickup's notes end at its bar line: their time counts
            // from its first note.
            CBar& bar = *score.GetBar (b);
            const int pickupShift = bar.IsPickup() ? std::max (0, NominalOf (bar) - std::max<int> (bar.m_actualLength, 0)) : 0;
            for (CBarItem* item : trkBar.m_pItems->GetLiveRecords())
            {
                TSourceItem source;
                const auto* bytes = reinterpret_cast<const std::uint8_t*> (item);
                source.record.assign (bytes, bytes + item->GetRecordSize());
                source.clock = std::max (0, item->m_clock - pickupShift) + offsets[static_cast<size_t> (b - first)];
                if (! IsMidiData (*item) && item->GetBarSpan() >= 0 && item->HasEndPoint())
                {
                    const int endBar = b + item->GetBarSpan();
                    if (endBar <= last)
                    {
                        const int endLength = std::max<int> (score.GetBar (endBar)->m_actualLength, 1);
                        source.endClock = offsets[static_cast<size_t> (endBar - first)]
                                          + item->GetEndSlot() * (endBar == b ? length : endLength) / (MAX_SLOT + 1);
                    }
                    else
                    {
                        // The run balances, so the measures after it keep
                        // their places: the end stays on its note there.
                        source.endBar = endBar;
                        source.endSlot = item->GetEndSlot();
                    }
                }
                m_sources[static_cast<size_t> (t)].push_back (std::move (source));
                item->MarkDeleted();
            }
            trkBar.PurgeDeletedItems();
        }
}

// The destination moves on (appending measures at the end) until the
// item's time falls in it.
bool CRebarTask::PlaceItemAtClock (const TSourceItem& source)
{
    CScore& score = *m_pScore;
    while (source.clock >= m_destOffset + NominalOf (*score.GetBar (m_destBar)))
    {
        m_destOffset += NominalOf (*score.GetBar (m_destBar));
        if (m_destBar == score.GetNumBars() - 1 && score.AppendBar() == nullptr)
            return false;
        ++m_destBar;
    }
    CTrkBar& dest = *score.GetTrkBar (m_track, m_destBar);
    if (dest.m_pItems == nullptr)
        return false;
    const int clock = std::max (0, source.clock - m_destOffset);
    CBarItem* item = dest.m_pItems->InsertSpace (clock, static_cast<int> (source.record.size()), true);
    if (item == nullptr)
        return false;
    std::memcpy (static_cast<void*> (item), source.record.data(), source.record.size());
    item->m_clock = static_cast<std::int16_t> (clock);
    item->SetMarked (true);
    if (IsMidiData (*item))
        return true;
    if (source.endClock >= 0)
    {
        // A spanner's end counted in whole measures of the destination.
        const int nominal = NominalOf (*score.GetBar (m_destBar));
        int end = clock + (source.endClock - source.clock);
        int span = 0;
        if (item->IsBeam())
            end = std::min (end, nominal);
        else
            // An end on the bar line is the next measure's start.
            while (end >= nominal && m_destBar + span + 1 < score.GetNumBars())
            {
                end -= nominal;
                ++span;
            }
        const CTrkBar& endTrkBar = *score.GetTrkBar (m_track, m_destBar + span);
        item->SetEnd (span, std::min (endTrkBar.ClockToSlot (std::min (end, nominal)), MAX_SLOT));
    }
    else if (source.endBar >= 0)
        item->SetEnd (std::max (0, source.endBar - m_destBar), source.endSlot);
    // A grace note sits at its own time before the note it leads to.
    const bool grace = item->IsNoteOrRawNote() && IsGraceHead (*item) && GetNumHeadParts (*item) > 0;
    item->SetSlot (std::min (dest.ClockToSlot (grace ? std::max (0, GetHeadStart (*item)) : clock), MAX_SLOT));
    return true;
}

// Notes past the measure's end split into tied notes; the voices filled
// with rests and beamed.
void CRebarTask::RepairTrkBar (int track, int bar)
{
    CScore& score = *m_pScore;
    CTrkBar& trkBar = *score.GetTrkBar (track, bar);
    trkBar.LinkChain();
    trkBar.UpdateMarkedItems (0);
    trkBar.RecalcClocks (nullptr, nullptr);
    const int nominal = NominalOf (*score.GetBar (bar));
    bool used[NUM_VOICES][NUM_VOICES] = {};
    bool again = true;
    while (again && trkBar.m_pItems != nullptr)
    {
        again = false;
        for (CBarItem* item : trkBar.m_pItems->GetLiveRecords())
        {
            if (! item->IsNoteOrRest())
                continue;
            used[std::clamp (item->GetStaff(), 0, NUM_VOICES - 1)][std::clamp (item->GetVoice(), 0, NUM_VOICES - 1)] = true;
            const double end = item->m_clock + static_cast<CRawHead*> (item)->GetDuration();
            if (end > nominal)
            {
                if (! CTrkBarRepair (trkBar).FitItemToBar (item))
                    ThrowMemoryError();
                again = true;
                break;
            }
        }
    }
    CTrkBarKeys (trkBar).RedoAccidentals();
    for (int staff = 0; staff < NUM_VOICES; ++staff)
        for (int voice = 0; voice < NUM_VOICES; ++voice)
            if (used[staff][voice])
            {
                CTrkBarRests (trkBar).FillRests (TItemSV { staff, voice }, -1, false, true);
                InitAutoBeam (m_pScore, trkBar, true, 0, false);
                AutoBeam (track, TItemSV { staff, voice }, 0, BAR_END);
            }
    trkBar.RecalcClocks (nullptr, nullptr);
}
