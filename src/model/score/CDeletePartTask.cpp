#include "model/score/CDeletePartTask.h"

#include "model/score/CScore.h"
#include "model/score/PartLinks.h"

// The base's start, then a copy of the parts list as it stands.
bool CDeletePartTask::BeginTask (CScore* score, const juce::String& name)
{
    if (! CScoreTask::BeginTask (score, name))
        return false;
    if (score != nullptr && score->m_pParts != nullptr)
        m_pSavedParts = std::make_unique<TPartList> (*score->m_pParts);
    return true;
}

// Only the parts list changes: no track, measure or page is saved, so the
// base's exchange of snapshots is not run.
void CDeletePartTask::SwapUndoState()
{
    if (! m_bUndoValid || m_pScore == nullptr)
        return;
    m_bUndone = ! m_bUndone;
    CScore::SwapPartList (*m_pScore, m_pSavedParts);
    if (gPartLinks.refreshParts)
        gPartLinks.refreshParts();
}
