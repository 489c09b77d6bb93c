#include "model/items/TSlotRemap.h"

#include "model/items/CBarItem.h"

// The voice's own entry first, then any voice's.
int RemapSlot (std::span<const TSlotRemap> table, const CBarItem& item, int slot, bool grace)
{
    const int voice = item.GetVoice();
    const TSlotRemap* anyVoice = nullptr;
    for (const TSlotRemap& entry : table)
    {
        if (entry.oldSlot == TSlotRemap::END_OF_TABLE)
            break;
        if (entry.oldSlot != slot || (entry.grace != 0) != grace)
            continue;
        if (entry.voice == voice)
            return entry.newSlot;
        if (anyVoice == nullptr)
            anyVoice = &entry;
    }
    return anyVoice != nullptr ? anyVoice->newSlot : slot;
}
