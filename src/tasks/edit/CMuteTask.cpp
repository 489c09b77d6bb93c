/*
 * Sets the current item's playback state and flags the change.
 */
#include "tasks/edit/CMuteTask.h"

#include "model/items/CBarItem.h"

// Muted for 8560, playing for 8561.
void CMuteTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr)
        return;
    // Any command other than CMD_MUTE unmutes.
    item->SetMute (m_cmd == CMD_MUTE);
    m_bChanged = true;
}
