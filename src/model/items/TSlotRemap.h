#pragma once

// The slot renumbering of a horizontal re-layout: one entry per item moved,
// telling where an old slot lies now, so that the end slots of beams,
// slurs, hairpins and other spanners follow their notes.
//
// Slots 0-1023 across the measure's note area (grace notes down to -129).

#include <cstdint>
#include <span>

struct CBarItem;

struct TSlotRemap
{
    // The old slot that ends a table.
    static constexpr int END_OF_TABLE = -32767;

    std::uint8_t grace = 0;        // the entry is a grace note's
    std::int32_t oldSlot = END_OF_TABLE;
    std::int16_t newSlot = 0;
    std::int32_t voice = 0;
};

// The new slot of an old slot: the entry of that old slot, the item's voice
// and the grace state first, else the first of that old slot and grace
// state; the slot itself when none. The table ends at an entry of old slot
// END_OF_TABLE or at its last entry.
int RemapSlot (std::span<const TSlotRemap> table, const CBarItem& item, int slot, bool grace);

// The entry RemapSlot reads for an old slot; null when there is none.
const TSlotRemap* FindSlotRemap (std::span<const TSlotRemap> table, const CBarItem& item, int slot, bool grace);
