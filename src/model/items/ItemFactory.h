#pragma once

// Giving raw records their class again after a byte copy, and the default
// record length of a type code.

#include "model/items/CScoreItem.h"

// Gives a raw record the class of a type code in place and returns it: the
// class slot is cleared, the legacy codes 11 and 32 are replaced by the code
// of their kind (the subtype byte 18 decides), owned fields are cleared by
// the class, and a code that is never revived (unknown codes, 15, 26) keeps
// its code but becomes a deleted plain score item. The length is never
// changed. The record must lie in storage of at least its stored length.
CScoreItem* ReviveItem (TItemType code, CScoreItem* record);

// The default record length in bytes of the item's type code; 0 for unknown
// codes. Jumpers (11) and graphics (32, 64) take it from their kind byte 20.
int GetItemLength (const CScoreItem& item);
