/*
 * Gives the marked track-bars one common staff map. PrepareTask settles the range, fills a record
 * from the range's first track-bar and lets the dialog change it; DoIt then copies m_record into
 * each marked track-bar. m_record is set only after the dialog returns true, so DoIt relies on a
 * successful PrepareTask.
 */
#include "tasks/edit/CTrkLineMapTask.h"

#include "model/items/CTrkBar.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/LayoutDialogLinks.h"

#include <algorithm>

namespace
{
    // Whether a track-bar is marked on any staff.
    bool IsMarked (const CTrkBar& trkBar)
    {
        return std::any_of (std::begin (trkBar.m_staffSelected), std::end (trkBar.m_staffSelected),
                            [] (std::uint8_t mark) { return mark != 0; });
    }
}

// Without marks the current track-bar is selected and is the range.
bool CTrkLineMapTask::PrepareTask()
{
    if (m_pScore == nullptr || m_pScore->GetNumBars() == 0 || m_pScore->GetNumTracks() == 0)
        return false;
    CScore& score = *m_pScore;
    CSelect& selection = CSelect::Of (score);
    if (! selection.GetMarkedRange (m_firstTrack, m_firstBar, m_lastTrack, m_lastBar))
    {
        m_firstTrack = m_lastTrack = std::clamp (score.m_context.m_track, 0, score.GetNumTracks() - 1);
        m_firstBar = m_lastBar = std::clamp (score.m_context.m_measure, 0, score.GetNumBars() - 1);
        // DoIt passes over track-bars with no staff marked, so the current one has to be selected
        // here or nothing would be changed.
        selection.SelectTrkBar (m_firstTrack, CTrkBar::ALL_STAVES, m_firstBar);
    }
    const CTrkBar& first = *score.GetTrkBar (m_firstTrack, m_firstBar);
    TStaffMap record;
    record.use = first.m_useStaffMap;
    record.clefAtEnd = first.m_clefAtEnd;
    record.startOffset = first.m_mapStartOffset;
    record.endOffset = first.m_mapEndOffset;
    record.lineMap = first.m_lineMap;
    if (gLayoutDialogLinks.runLineMapDlg == nullptr || ! gLayoutDialogLinks.runLineMapDlg (record))
        return false;
    // Offsets are held to 0 to 100: 130 becomes 100 and -5 becomes 0.
    record.startOffset = static_cast<std::int16_t> (std::clamp<int> (record.startOffset, 0, 100));
    record.endOffset = static_cast<std::int16_t> (std::clamp<int> (record.endOffset, 0, 100));
    m_record = record;
    return true;
}

// Every marked track-bar of the range takes the record.
void CTrkLineMapTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    m_bRepaintAll = true;
    for (int t = m_firstTrack; t <= m_lastTrack; ++t)
        for (int b = m_firstBar; b <= m_lastBar; ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            // The range is a rectangle of tracks and measures and may enclose unmarked track-bars,
            // which keep their own maps.
            if (trkBar == nullptr || ! IsMarked (*trkBar))
                continue;
            if (! SaveTrkBar (t, b))
                ThrowMemoryError();
            // Fetched again after the save, so the writes go to the track-bar the score now holds.
            trkBar = score.GetTrkBar (t, b);
            trkBar->m_useStaffMap = m_record.use;
            trkBar->m_clefAtEnd = m_record.clefAtEnd;
            trkBar->m_mapStartOffset = m_record.startOffset;
            trkBar->m_mapEndOffset = m_record.endOffset;
            trkBar->m_lineMap = m_record.lineMap;
        }
}
