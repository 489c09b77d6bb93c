#include "model/items/TSlotRemap.h"

#include "support/RawItems.h"

#include <gtest/gtest.h>

#include <vector>

// The voice's own entry wins over an earlier entry of another voice; grace
// and main notes keep their own entries; the table ends at its end mark.
TEST (SlotRemapTest, FindsTheNewSlotOfAnOldSlot)
{
    const std::vector<TSlotRemap> table = {
        { 0, 100, 140, 1 },
        { 0, 100, 150, 0 },
        { 1, 100, 90, 0 },
        { 0, 300, 330, 2 },
        { 0, TSlotRemap::END_OF_TABLE, 0, 0 },
        { 0, 500, 999, 0 },
    };
    RawItems::TBytes voice0 = RawItems::Record (SLUR_OBJ, 70, 0, 0, 0, 0);
    RawItems::TBytes voice3 = RawItems::Record (SLUR_OBJ, 70, 0, 0, 0, 3);

    const struct
    {
        const RawItems::TBytes* item;
        int slot;
        bool grace;
        int expected;
    } cases[] = {
        { &voice0, 100, false, 150 },   // own voice, though listed second
        { &voice3, 100, false, 140 },   // no entry of voice 3: the first of the slot
        { &voice0, 100, true, 90 },     // the grace note's entry
        { &voice3, 300, true, 300 },    // no grace entry: unchanged
        { &voice0, 300, false, 330 },
        { &voice0, 500, false, 500 },   // behind the end mark
        { &voice0, 7, false, 7 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (RemapSlot (table, RawItems::Item (*c.item), c.slot, c.grace), c.expected) << c.slot;

    EXPECT_EQ (RemapSlot ({}, RawItems::Item (voice0), 100, false), 100);
}
