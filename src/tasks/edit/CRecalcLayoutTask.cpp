#include "tasks/edit/CRecalcLayoutTask.h"

#include "model/items/TError.h"
#include "model/score/CScore.h"

// Pages, systems, measures and tracks saved, then the re-flow.
void CRecalcLayoutTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    if (! SaveAll())
        ThrowMemoryError();
    m_bRepaintAll = true;
    if (m_pScore->GetNumTracks() == 0 || m_pScore->GetNumBars() == 0)
        return;
    m_pScore->ReflowBars (true, false, 0, nullptr);
}
