/*
 * Gives one percentage to the chosen items or staves. PrepareTask settles gScalePercent, which
 * DoIt and DoItem then read through StoredScale, so it has to run first. DoIt scales the held item
 * and the selected page items itself, and leaves the rest of the selection, or the staves, to the
 * base class walk, which hands over the current item in m_pCurItem. Undo state is saved before the
 * sizes DoIt sets itself are changed.
 */
#include "tasks/edit/CScaleItemTask.h"

#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "tasks/edit/LayoutDialogLinks.h"

#include <algorithm>

std::int32_t gScalePercent = 100;

// Start value.
void ResetScalePercent()
{
    gScalePercent = 100;
}

// A current item drawn at its own size offers that size.
bool CScaleItemTask::PrepareTask()
{
    if (m_pScore == nullptr)
        return false;
    // A stored 0 means default size, so such an item leaves the last chosen percent on offer
    // instead of 100.
    if (const CScoreItem* current = m_pScore->m_context.m_pItem; current != nullptr && current->m_scalePct != 0)
        gScalePercent = current->m_scalePct;
    if (gLayoutDialogLinks.runPctDlg == nullptr || ! gLayoutDialogLinks.runPctDlg())
        return false;
    // Brings the result into 25-250 whatever the dialog or the item supplied: 300 becomes 250.
    gScalePercent = std::clamp<std::int32_t> (gScalePercent, MIN_PERCENT, MAX_PERCENT);
    return true;
}

// 100 % is the default size.
int CScaleItemTask::StoredScale() const
{
    return gScalePercent == 100 ? 0 : gScalePercent;
}

// The selection, the page items and the held item; or the staves.
void CScaleItemTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    m_bAutoDeselect = true;
    if (m_cmd != CMD_SCALE_ITEMS)
    {
        CruiseStaves();
        DeselectSnapshots();
        m_bRepaintAll = true;
        return;
    }
    if (score.GetNumTracks() > 0 && score.GetNumBars() > 0
        && ! SaveTrkBar (std::clamp (score.m_context.m_track, 0, score.GetNumTracks() - 1),
                         std::clamp (score.m_context.m_measure, 0, score.GetNumBars() - 1)))
        ThrowMemoryError();
    if (gHitItem != nullptr)
    {
        if (gHitItem->m_type == STAFF_OBJ && ! SaveAll())
            ThrowMemoryError();
        gHitItem->SetScale (StoredScale());
        gHitItem->DeSelect();
        m_bRepaintAll = true;
    }
    bool pageItemsSaved = false;
    for (int n = 0; n < score.GetNumPageItems(); ++n)
    {
        CBarItem* item = score.GetPageItem (n);
        if (item == nullptr || item->IsMarkedDeleted() || ! item->IsSelected())
            continue;
        // Saved once, ahead of the first change, so the old sizes are kept; with no page item
        // selected nothing is saved.
        if (! pageItemsSaved && ! SavePageItems())
            ThrowMemoryError();
        pageItemsSaved = true;
        score.GetPageItem (n)->SetScale (StoredScale());
        m_bRepaintAll = true;
    }
    CruiseSelection();
    DeselectSnapshots();
}

// Repainted where it was and where it is now, with what hangs on it.
void CScaleItemTask::DoItem()
{
    auto* item = static_cast<CScoreItem*> (m_pCurItem);
    if (item == nullptr)
        return;
    // Must precede SetScale, while the item still has its old extent. Staves skip this because
    // their command repaints everything.
    if (m_pTrkBar != nullptr && item->m_type != STAFF_OBJ)
        AddItemRect (*item, m_pTrkBar);
    item->SetScale (StoredScale());
    if (m_pTrkBar != nullptr && item->m_type != STAFF_OBJ)
        AddItemRect (*item, m_pTrkBar);
    // The mark lets UpdateMarkedItems in EndPass pick up the beam.
    if (item->IsBeam())
        static_cast<CBarItem*> (item)->SetMarked (true);
}

// Sizes change the layout of the items around.
void CScaleItemTask::EndPass()
{
    if (m_pTrkBar != nullptr)
        m_pTrkBar->UpdateMarkedItems (1);
}
