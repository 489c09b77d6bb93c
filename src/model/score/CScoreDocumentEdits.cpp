#include "model/score/CScoreDocumentEdits.h"

#include "model/items/AlertLinks.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/CStaff.h"
#include "model/score/DocumentEditLinks.h"
#include "model/score/PartLinks.h"
#include "prefs/TPrefs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

// Every track takes the score's transposed setting, then the measures are
// recomputed; used around a copy made at concert pitch.
void CScoreDocumentEdits::ShowAtConcertPitch (CScore& score, bool transposed)
{
    score.m_settings.transposed = transposed;
    for (int t = 0; t < score.GetNumTracks(); ++t)
        score.SetTrackNotation (t, transposed);
    score.RecalcBars();
}

// Copies the open score's measures and tracks into the main score as the
// undoable "Append Score"; at concert pitch, shown as before afterwards.
bool CScoreDocumentEdits::AppendScore (int sourceIndex, int firstTrack, int afterBar)
{
    CScore& main = m_score;
    CScore* source = gDocumentEditLinks.openScore != nullptr ? gDocumentEditLinks.openScore (sourceIndex) : nullptr;
    if (source == nullptr || source == &main)
        return false;

    auto task = std::make_unique<CScoreTask>();
    task->BeginTask (&main, TRANS ("Append Score"));
    const bool saved = task->SaveAll() && task->SaveBars (0, main.GetNumBars() - 1)
                       && task->SaveTrkBars (0, 0, main.GetNumTracks() - 1, main.GetNumBars() - 1);
    if (! saved || ! task->IsUndoValid())
    {
        ShowAlert ("Memory Error!");
        return false;
    }
    task->m_bRelayoutPages = true;
    main.AddUndoTask (task.release());

    const bool sourceTransposed = source->m_settings.transposed;
    const bool mainTransposed = main.m_settings.transposed;
    if (sourceTransposed)
        ShowAtConcertPitch (*source, false);
    if (mainTransposed)
        ShowAtConcertPitch (main, false);

    int firstBar = 0;
    if (main.GetNumTracks() > 0 && main.GetNumBars() > 0)
    {
        firstBar = afterBar + 1;
        ClearBars (firstTrack, firstBar);
    }
    else
    {
        firstTrack = 0;
        for (int t = 0; t < source->GetNumTracks(); ++t)
        {
            const CTrack& from = *source->GetTrack (t);
            const int added = main.InsertTrack (-1, false, from.m_trackType);
            if (added < 0)
                break;
            CTrack* to = main.GetTrack (added);
            if (to == nullptr)
                break;
            std::memcpy (to->m_name, from.m_name, sizeof (to->m_name));
            to->m_clef = from.m_clef;
            to->m_transposeClef = from.m_transposeClef;
            to->m_transposeSteps = from.m_transposeSteps;
            to->m_key = from.m_key;
        }
    }
    firstTrack = std::max (0, firstTrack);

    const int numSourceTracks = source->GetNumTracks();
    for (int i = 0; i < source->GetNumBars(); ++i)
    {
        const int target = firstBar + i;
        while (main.GetNumBars() < target + 1)
            if (main.AppendBar() == nullptr)
                break;
        CBar* to = main.GetBar (target);
        if (to == nullptr)
            break;
        source->GetBar (i)->CopyTo (*to);
        for (int k = firstTrack; k < main.GetNumTracks() && k - firstTrack < numSourceTracks; ++k)
        {
            CTrkBar* from = source->GetTrkBar (k - firstTrack, i);
            CTrkBar* into = main.GetTrkBar (k, target);
            if (from != nullptr && into != nullptr)
                from->CopyTo (*into);
        }
    }

    if (sourceTransposed)
        ShowAtConcertPitch (*source, true);
    if (mainTransposed)
        ShowAtConcertPitch (main, true);

    for (int k = firstTrack; k < main.GetNumTracks() && k - firstTrack < numSourceTracks; ++k)
        main.ChangeInstrument (k, false, nullptr);

    main.RelinkAll (false);
    main.RecalcTiming();
    main.RecalcBars();
    main.ReflowBars (true, false, 0, nullptr);
    main.SetCurPosition (firstTrack, -1, -1, -1);
    main.SetCurPosition (-1, -1, firstBar, -1);
    return true;
}

// From a measure on: every bar-level item but the beat chart goes, and the
// track-bars of the tracks from the first track on are emptied.
void CScoreDocumentEdits::ClearBars (int firstTrack, int firstBar)
{
    for (int m = std::max (0, firstBar); m < m_score.GetNumBars(); ++m)
    {
        CBar& bar = *m_score.GetBar (m);
        if (CItemArray* items = bar.GetItems(); items != nullptr)
        {
            for (CBarItem* item : items->GetLiveRecords())
                if (item->m_type != BEATCHART_OBJ)
                    item->m_flags |= BAR_ITEM_DELETED;
            bar.PurgeItems();
        }
        for (int t = std::max (0, firstTrack); t < m_score.GetNumTracks(); ++t)
            if (CTrkBar* trkBar = m_score.GetTrkBar (t, m); trkBar != nullptr)
            {
                trkBar->DeleteAllItems();
                trkBar->PurgeDeletedItems();
            }
    }
}

// Flips the score's transposed setting for every track.
void CScoreDocumentEdits::ToggleTransposed()
{
    m_score.m_settings.transposed = ! m_score.m_settings.transposed;
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
        m_score.SetTrackNotation (t, m_score.m_settings.transposed);
    m_score.RecalcBars();
}

// Removes bracket slot b of a staff, and of the staves its span covers, in
// every system; the later slots move up one place.
void CScoreDocumentEdits::SetBracketSpan (int slot, int staff)
{
    if (slot < 0 || slot >= CStaff::NUM_BRACKETS)
        return;
    const int lastTrack = m_score.GetNumTracks() - 1;
    for (int l = 0; l < m_score.GetNumLines(); ++l)
    {
        CLine& line = *m_score.GetLine (l);
        if (line.m_numStaves <= 0)
            continue;
        const int s = std::clamp (staff, 0, line.m_numStaves - 1);
        CStaff& first = *line.GetStaff (s);
        const int span = std::max (0, std::min (s + first.m_brackets[slot].staffSpan, lastTrack) - s);
        first.m_brackets[slot].staffSpan = static_cast<std::uint8_t> (span);
        for (int k = s; k <= s + span && k < line.m_numStaves; ++k)
        {
            CStaff& each = *line.GetStaff (k);
            const int removedOffset = each.m_brackets[slot].hOffset;
            for (int b = slot; b + 1 < CStaff::NUM_BRACKETS; ++b)
            {
                each.m_brackets[b] = each.m_brackets[b + 1];
                // The moved slot's offset counts from the removed one's, and
                // never lies right of -100.
                each.m_brackets[b].hOffset
                    = static_cast<std::int16_t> (std::min (each.m_brackets[b].hOffset - removedOffset, -100));
            }
            each.m_brackets[CStaff::NUM_BRACKETS - 1].type = TBracket::NONE;
        }
        line.UpdateLayout();
    }
}

// A blank page at the index (or after it) without systems, in the score's
// relinked structure; false when the page cannot be made.
bool CScoreDocumentEdits::InsertTitlePage (int page, bool after)
{
    CPage* inserted = m_score.AddPage (after ? page + 1 : page);
    if (inserted == nullptr)
        return false;
    inserted->m_isBlank = 1;
    inserted->m_numLines = 0;
    inserted->m_pScore = &m_score;
    m_score.RelinkAll (false);
    return true;
}

// The view at the score's current zoom.
void CScoreDocumentEdits::ApplyCurrentZoom()
{
    if (gPartLinks.setViewZoom)
        gPartLinks.setViewZoom (m_score.GetZoom());
}

// The systems and pages laid out again, outside the linear view while it
// runs.
void CScoreDocumentEdits::Relayout()
{
    const bool linear = m_score.IsLinearView();
    if (linear)
        m_score.SetLinearView (false, false);
    m_score.UpdateLayout();
    m_score.Paginate (true, false, nullptr);
    if (linear)
        m_score.SetLinearView (true, false);
    ApplyCurrentZoom();
}

// The systems and pages laid out again.
void CScoreDocumentEdits::RelayoutPages()
{
    m_score.UpdateLayout();
    m_score.Paginate (true, false, nullptr);
    ApplyCurrentZoom();
}

// The systems laid out again, the pages kept.
void CScoreDocumentEdits::RelayoutNoPaginate()
{
    m_score.UpdateLayout();
    ApplyCurrentZoom();
}

// Every system's name column and widths again.
void CScoreDocumentEdits::RespaceLines()
{
    for (int l = 0; l < m_score.GetNumLines(); ++l)
        m_score.GetLine (l)->UpdateLayout();
}

// The measures' spacing attributes, the systems fitted, then re-flowed.
bool CScoreDocumentEdits::UpdateBarAttributes()
{
    for (int m = 0; m < m_score.GetNumBars(); ++m)
        m_score.GetBar (m)->CalcAttributes();
    for (int l = 0; l < m_score.GetNumLines(); ++l)
        m_score.GetLine (l)->Relayout();
    return m_score.ReflowBars (true, false, 0, nullptr);
}

// Twice, so that the second pass sees the widths of the first: every beat
// chart built again and every measure given its natural width; then
// re-flowed.
void CScoreDocumentEdits::RebuildBeatCharts()
{
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int m = 0; m < m_score.GetNumBars(); ++m)
            m_score.GetBar (m)->BuildBeatChart();
        for (int l = 0; l < m_score.GetNumLines(); ++l)
        {
            CLine& line = *m_score.GetLine (l);
            for (int m = line.m_firstBar; m < line.m_firstBar + line.m_numBars; ++m)
                if (CBar* bar = m_score.GetBar (m); bar != nullptr)
                    bar->m_userWidth = static_cast<std::int16_t> (std::clamp (bar->m_naturalWidth, 0, 0x7FFF));
            line.JustifyBars();
        }
    }
    m_score.ReflowBars (true, false, 0, nullptr);
}

// One measure's beat chart again; its system's measures take their chart
// widths and are justified; an overfull system re-flows only with "Wrap".
bool CScoreDocumentEdits::RespaceBar (int bar)
{
    CBar* measure = m_score.GetBar (bar);
    if (measure == nullptr || ! measure->BuildBeatChart())
        return false;
    CLine* line = measure->GetLine();
    if (line == nullptr)
        return true;
    for (int m = line->m_firstBar; m < line->m_firstBar + line->m_numBars; ++m)
        if (CBar* each = m_score.GetBar (m); each != nullptr)
            each->m_userWidth = each->m_bcWidth;
    line->JustifyBars();
    CScoreTask* task = m_score.GetCurrentTask();
    if (task != nullptr)
        task->AddUpdateLine (*line);
    if (gPrefs.m_wrap && line->m_overfull != 0)
    {
        if (! m_score.ReflowBars (true, false, line->m_number, nullptr))
            return false;
        if (task != nullptr)
            for (int p = 0; p < m_score.GetNumPages(); ++p)
                task->AddUpdateRecord ({ CScoreTask::UPDATE_PAGE, p });
    }
    return true;
}

// The current measure's beat chart shown or hidden for the current track;
// with allBars every measure follows it.
void CScoreDocumentEdits::ToggleBeatChartDisplay (bool allBars)
{
    TScoreContext& context = m_score.GetContext();
    CBar* current = m_score.GetBar (context.m_measure);
    if (current == nullptr)
        return;
    current->m_bcStaff = static_cast<std::uint8_t> (std::max (0, context.m_track));
    current->m_flags ^= CBar::SHOW_BEAT_CHART;
    if (! allBars)
        return;
    const bool on = (current->m_flags & CBar::SHOW_BEAT_CHART) != 0;
    for (int m = 0; m < m_score.GetNumBars(); ++m)
    {
        CBar& bar = *m_score.GetBar (m);
        bar.m_flags = static_cast<std::uint8_t> (on ? (bar.m_flags | CBar::SHOW_BEAT_CHART)
                                                    : (bar.m_flags & ~CBar::SHOW_BEAT_CHART));
        if (on)
            bar.m_bcStaff = current->m_bcStaff;
    }
}
