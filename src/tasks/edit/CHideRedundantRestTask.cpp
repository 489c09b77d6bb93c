#include "tasks/edit/CHideRedundantRestTask.h"

#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CTrkBarVoices.h"
#include "tasks/core/CSelect.h"

// The walk, then nothing stays selected.
void CHideRedundantRestTask::DoIt()
{
    m_bAutoDeselect = false;
    m_bRepaintAll = true;
    CCruise::DoIt();
    if (m_pScore != nullptr)
        CSelect::Of (*m_pScore).DeselectItems();
}

// Every staff of the track-bar (saved with the range when the walk began).
void CHideRedundantRestTask::CruiseTrkBar()
{
    if (m_pTrkBar == nullptr)
        return;
    m_pTrkBar->LinkChain();
    const int passes = CountStaffPasses();
    for (int staff = 0; staff < passes; ++staff)
        CTrkBarVoices (*m_pTrkBar).ResolveVoiceOverlaps (staff);
    AddUpdateTrkBar (*m_pTrkBar);
}
