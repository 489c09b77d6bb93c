/*
 * Carries a tuplet edit from the dialog into the score in two steps. PrepareTask remembers the
 * selected record and its track-bar and gives the dialog a byte copy, so a cancelled edit leaves
 * the score's tuplet untouched. DoIt works from those pointers and that copy, so it may only
 * follow a PrepareTask that returned true.
 */
#include "tasks/edit/CEditTupletTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CAddTupletTask.h"

#include <cstring>

// The first selected tuplet is the one the menu was opened on.
bool CEditTupletTask::PrepareTask()
{
    if (m_pScore == nullptr || gTupletDialogLinks.editTuplet == nullptr)
        return false;
    CTrkBar* trkBar = nullptr;
    CBarItem* item = CSelect::Of (*m_pScore).FindFirstSelectedItem (&trkBar);
    // The type must be checked before the copy below, which reads sizeof (CTuplet) bytes from the
    // record.
    if (item == nullptr || item->m_type != TUPLET_OBJ || trkBar == nullptr)
        return false;
    m_pTupletItem = item;
    m_pTupletTrkBar = trkBar;
    std::memcpy (static_cast<void*> (&m_tuplet), item, sizeof (CTuplet));
    // The dialog points at the tuplet on the page: its track-bar is current.
    trkBar->LinkChain();
    return gTupletDialogLinks.editTuplet (m_tuplet, m_bChangeAll);
}

// One tuplet overwritten, or the style bits of every tuplet.
void CEditTupletTask::DoIt()
{
    if (! m_bChangeAll)
    {
        if (m_pTupletTrkBar != nullptr && SaveTrkBar (*m_pTupletTrkBar))
            std::memcpy (static_cast<void*> (m_pTupletItem), &m_tuplet, sizeof (CTuplet));
        AddUpdateTrkBar (*m_pTupletTrkBar);
        return;
    }
    for (int t = 0; t < m_pScore->GetNumTracks(); ++t)
        for (int b = 0; b < m_pScore->GetNumBars(); ++b)
        {
            CTrkBar* trkBar = m_pScore->GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                if (item->m_type != TUPLET_OBJ)
                    continue;
                // Saved before the flags change, so the snapshot holds the old ones; if saving
                // fails, the restyling still goes ahead but undo is marked invalid.
                if (! SaveTrkBar (*trkBar))
                    m_bUndoValid = false;
                auto& tuplet = *static_cast<CTuplet*> (item);
                // Were STYLE_BITS 0x0F, old flags 0xA5 and edited flags 0x3A would give 0xA0 |
                // 0x0A = 0xAA.
                tuplet.m_tupletFlags = static_cast<std::uint8_t> ((tuplet.m_tupletFlags & ~STYLE_BITS) | (m_tuplet.m_tupletFlags & STYLE_BITS));
                AddUpdateTrkBar (*trkBar);
            }
        }
}
