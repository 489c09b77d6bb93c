#include "tasks/edit/CColorTask.h"

#include "model/items/CItemArray.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreHitTest.h"

#include <algorithm>

TColorTaskLinks gColorTaskLinks;

// No picker until the dialogs layer installs one.
void ResetColorTaskLinks()
{
    gColorTaskLinks = {};
}

// The picker starts at the colour of the item being selected; a result
// outside 1-144 (Cancel, or no picker at all) cancels the task.
bool CColorTask::PrepareTask()
{
    m_bAutoDeselect = false;
    if (gColorTaskLinks.runColorPicker == nullptr || m_pScore == nullptr)
        return false;

    const int noted = m_pScore->GetContext().m_selectColor;
    const int result = gColorTaskLinks.runColorPicker (std::max (noted, 0));
    if (result < 1 || result > MAX_COLOR)
        return false;
    m_color = result;
    return true;
}

// The colour number goes into the item.
void CColorTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr)
        return;
    item->SetColor (m_color);
    m_bChanged = true;
}

// A live page item of the score that the last press hit.
CBarItem* CColorTask::PressedPageItem() const
{
    if (m_pScore == nullptr || gHitKind != CScoreHitTest::HIT_PAGE_ITEM || gHitItem == nullptr)
        return nullptr;
    for (int n = 0; n < m_pScore->GetNumPageItems(); ++n)
        if (CBarItem* item = m_pScore->GetPageItem (n); item == gHitItem && ! item->IsDeleted())
            return item;
    return nullptr;
}

// A pressed page item is coloured once (its list saved for undo first);
// otherwise the measure's own selected items are coloured and deselected.
// The noted colour is forgotten.
void CColorTask::EndPass()
{
    if (CBarItem* pressed = PressedPageItem())
    {
        if (! m_bPageItemDone)
        {
            m_bPageItemDone = true;
            SavePageItems();
            pressed->SetColor (m_color);
            pressed->DeSelect();
            m_bChanged = true;
            m_bRepaintAll = true;
        }
    }
    else if (m_pBar != nullptr && m_pBar->GetItems() != nullptr)
    {
        CItemArray& items = *m_pBar->GetItems();
        bool saved = false;
        for (CBarItem* item = items.GetFirstRecord(); item != nullptr && item->m_type != EOB_OBJ; item = items.GetRecordAfter (item))
        {
            if (item->IsMarkedDeleted() || ! item->IsSelected())
                continue;
            if (! saved)
            {
                SaveBar (m_bar);
                saved = true;
            }
            item->SetColor (m_color);
            item->DeSelect();
            m_bChanged = true;
            m_bRepaintAll = true;
        }
    }
    if (m_pScore != nullptr)
        m_pScore->GetContext().m_selectColor = -1;
}
