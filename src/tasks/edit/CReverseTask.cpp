/*
 * Shared frame for the reversing tasks: collects the notes of one voice, lets the derived Reverse
 * rebuild them, and offers InsertNote and RepairBars for that. DoItem fills m_copies and m_bars in
 * step, so index k means the same note in both. Originals are only marked deleted during the walk
 * and purged later.
 */
#include "tasks/edit/CReverseTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "notation/AutoBeam.h"
#include "notation/CRawNote.h"
#include "tasks/edit/EditTaskGlobals.h"

#include <algorithm>

// Voice by voice.
void CReverseTask::DoIt()
{
    m_bByVoice = true;
    CCruise::DoIt();
}

// The whole range of one voice is collected before anything is rebuilt.
void CReverseTask::CruiseVoiceTrack()
{
    m_copies.clear();
    m_bars.clear();
    CCruise::CruiseVoiceTrack();
    // Reverse may read the first entry unchecked, so it is never called with an empty collection.
    if (! m_copies.empty())
        Reverse();
    m_copies.clear();
    m_bars.clear();
}

// Notes are copied and deleted; rests stay.
void CReverseTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pTrkBar == nullptr)
        return;
    if (item->m_type == BEAM_OBJ || item->m_type == SLUR_OBJ)
    {
        item->SetNeedsUpdate (true);
        return;
    }
    if (item->m_type != NOTE_OBJ)
        return;
    // A slur ending on this note is found by search and marked, since the note it ends on is about
    // to be replaced.
    if (auto& note = reinterpret_cast<CRawNote&> (*item); note.HasLink (CRawNote::SLUR_IN))
        if (CBarItem* slur = CTrkBarSearch (*m_pTrkBar).FindSlurTo (*item, false))
            slur->SetNeedsUpdate (true);
    m_pTrkBar->LinkChain();
    // The bytes are copied before the item is marked deleted, so the record outlives the later
    // purge.
    m_copies.emplace_back (item->GetBytes(), item->GetBytes() + item->m_length);
    m_bars.push_back (m_bar);
    item->MarkDeleted();
}

// At its clock, with its slot on the measure's chart, the stem its heads
// call for.
bool CReverseTask::InsertNote (int bar, CRawNote& record)
{
    CTrkBar* trkBar = m_pScore->GetTrkBar (m_curTrack, bar);
    // False means the measure does not exist and callers stop; a failed insertion throws instead.
    if (trkBar == nullptr)
        return false;
    // The measure is saved before the purge, so the saved state still has its old items.
    SaveTrkBar (m_curTrack, bar);
    trkBar->PurgeDeletedItems();
    record.m_slot = static_cast<std::int16_t> (trkBar->ClockToSlot (record.m_clock));
    // The old beam no longer applies; RepairBars beams the measure again.
    record.SetRhythmFlag (CRawHead::HAS_BEAM, false);
    record.m_flags = static_cast<std::uint8_t> (record.m_flags & ~BAR_ITEM_DELETED);
    CBarItem* placed = trkBar->InsertItem (record, false);
    if (placed == nullptr)
        throw TError { ERROR_OUT_OF_MEMORY };
    trkBar->LinkChain();
    static_cast<CRawNote*> (placed)->SetStemDir (0, false);
    return true;
}

// Clocks, charts and beams of the measures touched.
void CReverseTask::RepairBars (const std::vector<int>& bars, int beamFlags, bool respace)
{
    std::vector<int> distinct = bars;
    std::sort (distinct.begin(), distinct.end());
    // Sorting first makes equal numbers neighbours, which unique needs: 3, 4, 3 becomes 3, 4.
    distinct.erase (std::unique (distinct.begin(), distinct.end()), distinct.end());
    gBatchRelayout = true;
    for (int bar : distinct)
    {
        CTrkBar* trkBar = m_pScore->GetTrkBar (m_curTrack, bar);
        if (trkBar == nullptr)
            continue;
        trkBar->LinkChain();
        // A measure that lost notes but received none has not been purged by InsertNote.
        trkBar->PurgeDeletedItems();
        if (respace)
        {
            // Clocks come first, as the beat chart and then the widths build on them.
            trkBar->RecalcClocks (nullptr, nullptr);
            if (CBar* measure = trkBar->GetBar(); measure != nullptr && ! measure->BuildBeatChart())
                throw TError { ERROR_OUT_OF_MEMORY };
            if (CLine* line = trkBar->GetLine())
            {
                line->ResetBarWidths (false, false);
                AddUpdateLine (*line);
            }
            trkBar->LinkChain();
        }
        // AutoBeam is given no measure, so this call has to set it up beforehand.
        InitAutoBeam (m_pScore, *trkBar, true, 0, false);
        for (int staff = 0; staff < CCruise::NUM_VOICES; ++staff)
            if (m_staffUsed[staff] || staff == 0)
                AutoBeam (m_curTrack, { staff, m_voice }, 0, BAR_END_CLOCK);
        // Runs after beaming and reaches the beams and slurs that DoItem marked.
        trkBar->UpdateMarkedItems (beamFlags);
        AddUpdateTrkBar (*trkBar);
    }
    gBatchRelayout = false;
}
