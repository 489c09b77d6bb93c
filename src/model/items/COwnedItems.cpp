#include "model/items/COwnedItems.h"

#include "model/items/CItemArray.h"
#include "model/items/TError.h"

// Copies the buffer; a refused copy is an error rather than a silent loss of items.
CItemArray* COwnedItems::Duplicate (const CItemArray* items)
{
    if (items == nullptr)
        return nullptr;
    CItemArray* copy = items->CopyInto (nullptr);
    if (copy == nullptr)
        throw TError { ERROR_OUT_OF_MEMORY };
    return copy;
}

// Deletes the buffer here, where its type is complete.
void COwnedItems::Delete (CItemArray* items)
{
    delete items;
}
