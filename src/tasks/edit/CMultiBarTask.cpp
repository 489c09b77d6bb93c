#include "tasks/edit/CMultiBarTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/LayoutDialogLinks.h"

#include <algorithm>
#include <cstring>

std::uint8_t gMultiRestWidth = 0;

namespace
{
    constexpr std::int16_t NEW_REST_INSET = 200;
}

// Start value.
void ResetMultiRestWidth()
{
    gMultiRestWidth = 0;
}

// A new rest starts from the last width chosen; the rest at the cursor
// must be a whole multi-measure rest record.
bool CMultiBarTask::PrepareTask()
{
    if (m_pScore == nullptr || m_pScore->GetNumBars() == 0 || m_pScore->GetNumTracks() == 0)
        return false;
    CScore& score = *m_pScore;
    m_template = CMultiRest {};
    if (m_cmd == CMD_CREATE_MULTI_REST)
    {
        m_template.m_type = MULTIREST_OBJ;
        m_template.m_length = CMultiRest::RECORD_LENGTH;
        m_template.SetEndCap (0);
        m_template.m_hOffset = NEW_REST_INSET;
        m_template.m_pctWidth = gMultiRestWidth != 0 ? gMultiRestWidth
                                                     : static_cast<std::uint8_t> (score.m_settings.multiRestPct);
        m_template.SetOption (CMultiRest::SHOW_RANGE, false);
        m_numBars = 1;
        int first = 0;
        int last = 0;
        if (CSelect::Of (score).GetMarkedBarRange (first, last))
        {
            score.SetCurPosition (score.m_context.m_track, score.m_context.m_staff, first, -1);
            m_numBars = last - first + 1;
        }
    }
    else
    {
        const auto* current = static_cast<const CBarItem*> (score.m_context.m_pItem);
        if (current == nullptr || current->m_type != MULTIREST_OBJ || current->m_length != CMultiRest::RECORD_LENGTH)
            return false;
        std::memcpy (static_cast<void*> (&m_template), current, sizeof (m_template));
        m_numBars = 1;
    }
    const CBar* bar = score.GetBar (score.m_context.m_measure);
    if (bar == nullptr)
        return false;
    m_numBars = std::max<int> (m_numBars, bar->m_multiBarAmount);
    if (gLayoutDialogLinks.runMultiBarDlg == nullptr || ! gLayoutDialogLinks.runMultiBarDlg (*this))
        return false;
    m_template.m_pctWidth = static_cast<std::uint8_t> (std::clamp<int> (m_template.m_pctWidth, 10, 100));
    m_numBars = std::max (1, m_numBars);
    if (m_cmd == CMD_CREATE_MULTI_REST)
        gMultiRestWidth = m_template.m_pctWidth;
    return true;
}

// The run from the current measure; see the header.
void CMultiBarTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    const int numBars = score.GetNumBars();
    const int start = std::clamp (score.m_context.m_measure, 0, numBars - 1);
    m_bar = start;
    m_curTrack = score.m_context.m_track;
    CBar& first = *score.GetBar (start);
    CTrkBar* current = score.GetTrkBar (score.m_context.m_track, start);
    if (m_cmd == CMD_EDIT_MULTI_REST && m_numBars == first.m_multiBarAmount && current != nullptr)
    {
        EditInPlace (*current);
        return;
    }
    if (m_numBars <= 1 && ! HoldsRest (start))
    {
        // A count of 1 where no rest is: nothing to dissolve, nothing filed.
        m_bAddToUndo = false;
        return;
    }
    if (! SaveRange (0, start, score.GetNumTracks() - 1, std::min (numBars - 1, start + m_numBars)) || ! SaveAll())
        ThrowMemoryError();

    // The run stops before a measure that starts a rest of its own.
    const int end = std::min (numBars, start + m_numBars);
    for (int b = start + 1; b < end; ++b)
        if (score.GetBar (b)->m_multiBarAmount > 0)
        {
            m_numBars = b - start;
            break;
        }
    DissolveRun (start);
    m_bRepaintAll = true;
    if (m_numBars < 2)
    {
        score.ReflowBars (true, false, 0, nullptr);
        return;
    }
    // Exactly the run's measures, whatever follows them: the score's
    // gathering of runs would also take apart a rest that starts right
    // after the run.
    for (int b = start; b < start + m_numBars; ++b)
    {
        CBar& bar = *score.GetBar (b);
        bar.m_flags &= static_cast<std::uint8_t> (~CBar::HIDDEN);
        bar.m_multiBarAmount = 0;
    }
    if (! score.MakeMultiRest (start, start + m_numBars, 2, reinterpret_cast<const CBarItem*> (&m_template)))
        ThrowMemoryError();
    score.RelinkAll (false);
    score.ReflowBars (true, false, 0, nullptr);
    score.Paginate (true, false, nullptr);
}

// The template's look over the rest, its place in the record kept.
void CMultiBarTask::EditInPlace (CTrkBar& trkBar)
{
    auto* rest = static_cast<CBarItem*> (m_pScore->m_context.m_pItem);
    if (rest == nullptr || trkBar.m_pItems == nullptr)
        return;
    std::vector<CBarItem*> items = trkBar.m_pItems->GetLiveRecords();
    if (std::find (items.begin(), items.end(), rest) == items.end())
        return;
    const int index = static_cast<int> (std::find (items.begin(), items.end(), rest) - items.begin());
    CMultiRest edited = m_template;
    edited.m_clock = rest->m_clock;
    edited.m_slot = rest->m_slot;
    if (std::memcmp (rest, &edited, sizeof (edited)) == 0)
    {
        // Done with nothing changed: no step that undoes nothing.
        m_bAddToUndo = false;
        return;
    }
    if (! SaveTrkBar (trkBar))
        ThrowMemoryError();
    // The save may move the live buffer: the rest is found again by place.
    CTrkBar& live = *m_pScore->GetTrkBar (m_curTrack, m_bar);
    auto* target = static_cast<CMultiRest*> (live.m_pItems->GetLiveRecords()[static_cast<size_t> (index)]);
    std::memcpy (static_cast<void*> (target), &edited, sizeof (edited));
    AddUpdateTrkBar (live);
    m_bRepaintAll = true;
}

// Rests shown again as single measures; the run is made afresh after.
void CMultiBarTask::DissolveRun (int start)
{
    CScore& score = *m_pScore;
    const int numBars = score.GetNumBars();
    const int end = std::min (numBars, start + std::max (1, m_numBars));
    for (int t = 0; t < score.GetNumTracks(); ++t)
        for (int b = start; b < end; ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->m_pItems == nullptr)
                continue;
            for (CBarItem* item : trkBar->m_pItems->GetLiveRecords())
                if (item->m_type == MULTIREST_OBJ)
                    item->MarkDeleted();
            trkBar->PurgeDeletedItems();
        }
    CBar& first = *score.GetBar (start);
    const int amount = first.m_multiBarAmount;
    if (amount <= 0 && m_numBars != 1)
        return;
    // The system gets back the measures it showed before the rest.
    if (first.m_numMBLineBars > 0)
        if (CLine* line = first.GetLine())
            line->m_numBars = first.m_numMBLineBars;
    if (amount > 0)
    {
        // The counts its hidden measures kept for their systems go too.
        for (int b = start; b < std::min (numBars, start + amount); ++b)
        {
            CBar& bar = *score.GetBar (b);
            bar.m_flags &= static_cast<std::uint8_t> (~CBar::HIDDEN);
            bar.m_numMBLineBars = 0;
        }
        first.m_multiBarAmount = 0;
        first.m_numMBLineBars = 0;
    }
    if (amount < m_numBars || m_numBars == 1)
    {
        score.RelinkAll (false);
        RebuildLastSystems();
        score.RelinkAll (false);
    }
}

// From the first measure of the last system to the end of the score, the
// measures fill systems of the engraver's measures per system, a new
// system started whenever one is full.
void CMultiBarTask::RebuildLastSystems()
{
    CScore& score = *m_pScore;
    const int numLines = score.GetNumLines();
    if (numLines == 0 || score.m_bLinearView)
        return;
    int index = numLines - 1;
    CLine* line = score.GetLine (index);
    const int numBars = score.GetNumBars();
    const int firstBar = std::clamp<int> (line->m_firstBar, 0, numBars);
    const int perSystem = std::max<int> (1, score.m_engraver.barsPerLine);
    line->m_numBars = 0;
    for (int b = firstBar; b < numBars; ++b)
    {
        if (line->m_numBars >= perSystem)
        {
            line = score.NewLine (++index, nullptr);
            if (line == nullptr)
                ThrowMemoryError();
        }
        ++line->m_numBars;
    }
}

// A multi-measure rest begins at the measure or lies in one of its
// track-bars.
bool CMultiBarTask::HoldsRest (int bar)
{
    CScore& score = *m_pScore;
    if (score.GetBar (bar)->m_multiBarAmount > 0)
        return true;
    for (int t = 0; t < score.GetNumTracks(); ++t)
        if (CTrkBar* trkBar = score.GetTrkBar (t, bar); trkBar != nullptr && trkBar->m_pItems != nullptr)
            for (const CBarItem* item : trkBar->m_pItems->GetLiveRecords())
                if (item->m_type == MULTIREST_OBJ)
                    return true;
    return false;
}
