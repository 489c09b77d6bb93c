/*
 * Translates old slots to new ones in a single pass over the table, which needs no sorting.
 */
#include "model/items/TSlotRemap.h"

#include "model/items/CBarItem.h"

// The voice's own entry first, then any voice's.
const TSlotRemap* FindSlotRemap (std::span<const TSlotRemap> table, const CBarItem& item, int slot, bool grace)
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
            return &entry;
        // The first match of another voice waits here while the scan goes on: for voice 0, entries
        // of voices 2, 1, 0 give the third.
        if (anyVoice == nullptr)
            anyVoice = &entry;
    }
    return anyVoice;
}

// See the header.
int RemapSlot (std::span<const TSlotRemap> table, const CBarItem& item, int slot, bool grace)
{
    const TSlotRemap* entry = FindSlotRemap (table, item, slot, grace);
    return entry != nullptr ? entry->newSlot : slot;
}
