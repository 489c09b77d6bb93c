#include "tasks/edit/CRecalcLayoutTask.h"

#include "model/items/TError.h"
#include "model/score/CScore.h"

// Pages, systems, measures and tracks saved, then the re-flow.
void CRecalcLayoutTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    if (m_pScore->GetNumTracks() == 0 || m_pScore->GetNumBars() == 0)
    {
        // Nothing to lay out: nothing changes and nothing is filed.
        m_bAddToUndo = false;
        return;
    }
    if (! SaveAll())
        ThrowMemoryError();
    m_bRepaintAll = true;
    m_pScore->ReflowBars (true, false, 0, nullptr);
}
