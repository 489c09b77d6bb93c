/*
 * Makes a group-name edit undoable: BeginTask keeps the two options and saves names and tracks
 * before anything changes, and SwapUndoState exchanges kept and current options, so a second call
 * reverses the first.
 */
#include "tasks/edit/CGroupNameTask.h"

#include "model/score/CScore.h"

#include <utility>

// The options as they are before the edit.
bool CGroupNameTask::BeginTask (CScore* score, const juce::String& name)
{
    CScoreTask::BeginTask (score, name);
    if (m_pScore == nullptr)
        return false;
    m_showNames = m_pScore->m_settings.showGroupNames;
    m_showAbbr = m_pScore->m_settings.showGroupAbbr;
    SaveGroupNames();
    SaveTracks();
    m_bRepaintAll = true;
    return true;
}

// The options swap with the snapshots.
void CGroupNameTask::SwapUndoState()
{
    CScoreTask::SwapUndoState();
    if (m_pScore == nullptr)
        return;
    std::swap (m_pScore->m_settings.showGroupNames, m_showNames);
    std::swap (m_pScore->m_settings.showGroupAbbr, m_showAbbr);
    // Runs after both swaps, so it works with the options now in force.
    m_pScore->RespaceLines();
}
