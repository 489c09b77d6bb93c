#include "tasks/edit/CModifyHairpinsTask.h"

#include "model/items/CBarItem.h"
#include "model/items/CTrkBar.h"
#include "notation/CTrkBarServices.h"

// The walk, with the graphic and track views repainted at the end.
void CModifyHairpinsTask::DoIt()
{
    m_bRepaintViews = true;
    CruiseSelection();
}

// Only hairpins are matched.
void CModifyHairpinsTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pTrkBar == nullptr || item->m_type != HAIRPIN_OBJ)
        return;
    CTrkBarServices (*m_pTrkBar).SetHairpinDynamics (*item);
    m_bFound = true;
}
