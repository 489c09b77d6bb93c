#include "tasks/edit/CVisibleTask.h"

#include "model/items/ItemTypes.h"
#include "notation/CRawNote.h"

// The base's begin with the whole view repainted afterwards.
bool CVisibleTask::CommandTask (CScore* score, const juce::String& name, int command, int parameter)
{
    const bool begun = CCruise::CommandTask (score, name, command, parameter);
    m_bRepaintAll = true;
    return begun;
}

// A note's selected heads take the state and the note follows its heads;
// any other item takes it itself.
void CVisibleTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr)
        return;

    const bool hide = m_cmd == CMD_INVISIBLE;
    if (item->m_type == NOTE_OBJ)
    {
        auto& note = reinterpret_cast<CRawNote&> (*item);
        bool allHidden = note.m_numParts > 0;
        for (int n = 0; n < note.m_numParts; ++n)
        {
            THeadPart* part = note.GetPart (n);
            if (part == nullptr)
                break;
            if (part->IsSelected())
                part->m_flags = static_cast<std::uint8_t> (hide ? (part->m_flags | THeadPart::HIDDEN)
                                                                : (part->m_flags & ~THeadPart::HIDDEN));
            allHidden = allHidden && part->IsHidden();
        }
        item->SetHidden (allHidden);
        item->ArrangeHeads();
    }
    else
    {
        item->SetHidden (hide);
    }
    m_bChanged = true;
}
