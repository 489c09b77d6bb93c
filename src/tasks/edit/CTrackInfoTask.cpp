#include "tasks/edit/CTrackInfoTask.h"

#include "model/score/CScore.h"
#include "tasks/edit/TrackEditLinks.h"

#include <algorithm>
#include <memory>

// Saved before it is filed, so that a failed save leaves the list as it was.
CTrackInfoTask* CTrackInfoTask::File (const std::vector<int>& tracksWithBars)
{
    CScore* main = gMainScore;
    if (main == nullptr)
        return nullptr;

    auto task = std::make_unique<CTrackInfoTask>();
    task->BeginTask (main, TRANS ("Edit Track"));
    bool saved = task->SaveAll();
    const int lastBar = main->GetNumBars() - 1;

    for (int track : tracksWithBars)
        if (saved && lastBar >= 0 && track >= 0 && track < main->GetNumTracks())
            saved = task->SaveTrkBars (track, 0, track, lastBar);

    if (! saved || ! task->IsUndoValid())
        return nullptr;

    std::copy (std::begin (main->m_fontSets), std::end (main->m_fontSets), task->m_fontSets.begin());
    task->SetRepaintAll (true);
    task->m_bRepaintViews = true;
    CTrackInfoTask* filed = task.get();
    main->AddUndoTask (task.release());
    return filed;
}

// The fonts first, so that the base exchange lays the systems out (their
// name margins) with the restored track-name font; then the page.
void CTrackInfoTask::SwapUndoState()
{
    if (m_pScore != nullptr && IsUndoValid())
        for (std::size_t set = 0; set < m_fontSets.size(); ++set)
            std::swap (m_fontSets[set], m_pScore->m_fontSets[set]);
    CScoreTask::SwapUndoState();

    if (gTrackEditLinks.refreshTrackInfo)
        gTrackEditLinks.refreshTrackInfo();
}
