#include "tasks/edit/CApplyTrackSetTask.h"

// "All Tracks" always runs; a set runs while the score has it.
bool CApplyTrackSetTask::PrepareTask()
{
    if (m_pScore == nullptr || m_pScore->IsEmpty())
        return false;
    const int set = m_cmd - CMD_FIRST_SET;
    if (m_cmd != CMD_ALL_TRACKS && (set < 0 || set >= static_cast<int> (m_pScore->m_trackSets.size())))
        return false;
    m_otherSets = m_pScore->m_trackSets;
    return true;
}
