#include "tasks/edit/CInsertTrackTask.h"

#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "tasks/edit/TrackEditLinks.h"

// The after flag is the task's parameter, as the command's rows keep it.
CInsertTrackTask::CInsertTrackTask (int index, bool after, int count) : m_insertIndex (index), m_insertCount (count)
{
    m_param = after ? 1 : 0;
}

// A failed save raises the memory error; the score puts everything back.
void CInsertTrackTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    m_bRepaintAll = true;
    m_bRepaintViews = true;
    if (! SaveAll())
        ThrowMemoryError();
    m_bUndoValid = true;
    m_curTrack = m_insertIndex;
    for (int i = 0; i < m_insertCount; ++i)
        score.InsertTrack (m_insertIndex + i, m_param != 0 && i == 0, 0);
    score.Paginate (true, false, nullptr);
}

// The mixer and the panels show the restored track list.
void CInsertTrackTask::SwapUndoState()
{
    CScoreTask::SwapUndoState();
    if (m_pScore != nullptr)
        m_pScore->RecalcBars();
    if (gTrackEditLinks.layoutMixer)
        gTrackEditLinks.layoutMixer();
    if (gTrackEditLinks.refreshTrackPanels)
        gTrackEditLinks.refreshTrackPanels();
}
