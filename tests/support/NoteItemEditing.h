#pragma once

// Items on notes put into a fixture score directly, and made the item a
// double-click would edit, for the tests of the item edit tasks.

#include "model/items/ItemTypes.h"
#include "support/RawItems.h"

#include <functional>

class CScore;
struct CBarItem;

namespace NoteItemEditing
{
    // A record of a type at a clock and slot of a track-bar, shaped by the
    // caller, inserted in clock order; the record where it lies.
    CBarItem& Insert (CScore& score, int track, int bar, TItemType type, int length, int clock, int slot,
                      const std::function<void (CBarItem&)>& shape = {});

    // The item becomes the context's current one, in its track and measure,
    // as a double-click leaves it.
    void MakeCurrent (CScore& score, int track, int bar, CBarItem& item);

    // The live items of a type in a track-bar.
    std::vector<CBarItem*> ItemsOf (CScore& score, int track, int bar, TItemType type);
}
