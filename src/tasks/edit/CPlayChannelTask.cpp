#include "tasks/edit/CPlayChannelTask.h"

#include "model/items/ItemTypes.h"
#include "notation/CRawNote.h"

#include <algorithm>

// Rests and other items keep their channel; a parameter outside 0-16 is
// taken to the nearest channel.
void CPlayChannelTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || (item->m_type != NOTE_OBJ && item->m_type != RAWNOTE_OBJ))
        return;

    const auto channel = static_cast<std::uint8_t> (std::clamp (static_cast<int> (m_param), 0, MAX_CHANNEL));
    auto& note = reinterpret_cast<CRawNote&> (*item);
    for (int n = 0; n < note.m_numParts; ++n)
        if (THeadPart* part = note.GetPart (n); part != nullptr && part->IsSelected())
        {
            part->m_channel = channel;
            m_bChanged = true;
        }
}
