/*
 * Flips the ossia switch of one track's track-bars over a range of measures, each saved before it
 * is changed, and deletes the ossia's items when the switch goes off.
 */
#include "tasks/edit/CToggleOssiaTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/items/TError.h"
#include "tasks/core/CSelect.h"

#include <algorithm>

// The current measure, or the marked measures, of the current track.
void CToggleOssiaTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    const int track = score.m_context.m_track;
    int first = 0;
    int last = 0;
    if (! CSelect::Of (score).GetMarkedBarRange (first, last))
        first = last = score.m_context.m_measure;
    first = std::max (first, 0);
    // In a score without measures last becomes -1 and the loop does not run.
    last = std::min (last, score.GetNumBars() - 1);
    m_bRepaintAll = true;
    for (int bar = first; bar <= last; ++bar)
    {
        CTrkBar* trkBar = score.GetTrkBar (track, bar);
        if (trkBar == nullptr)
            continue;
        if (! SaveTrkBar (*trkBar))
            ThrowMemoryError();
        // Looked up again rather than through trkBar, so the change lands in the track-bar the
        // score holds after the save.
        ToggleTrkBar (*score.GetTrkBar (track, bar));
    }
}

// The items of the ossia's two staves deleted with it.
void CToggleOssiaTask::ToggleTrkBar (CTrkBar& trkBar)
{
    const bool above = m_cmd == CMD_OSSIA_ABOVE;
    std::int32_t& ossia = above ? trkBar.m_ossiaAbove : trkBar.m_ossiaBelow;
    if (ossia == 0)
    {
        ossia = 1;
        return;
    }
    ossia = 0;
    const int firstStaff = above ? 3 : 5;
    if (trkBar.m_pItems == nullptr)
        return;
    // Items are only marked during the walk and purged together after it, so nothing is removed
    // while the list is being read.
    for (CBarItem* item : trkBar.m_pItems->GetLiveRecords())
        if (item->GetStaff() == firstStaff || item->GetStaff() == firstStaff + 1)
            item->MarkDeleted();
    trkBar.PurgeDeletedItems();
}
