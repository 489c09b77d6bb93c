#include "tasks/core/ClipboardBlock.h"

#include "model/items/CBarItem.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"

#include <cstdlib>
#include <cstring>

TClipboard gClipboard;

// Spanners answer their kind by type code; the record is only read.
bool CarriesEndDistance (const CBarItem& item)
{
    return item.m_type == HAIRPIN_OBJ || CTrkBarSearch::AsSpanner (const_cast<CBarItem&> (item)) != nullptr;
}

// A little-endian read guarded by the block's size, so that no offset from
// a damaged header reaches outside it.
std::int32_t TClipboard::ReadInt (int offset) const
{
    if (m_pData == nullptr || offset < 0 || offset > m_size - 4)
        return 0;

    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | m_pData[offset + i];
    return static_cast<std::int32_t> (value);
}

// Reuses the block when the size is unchanged so that repeated copies of
// one selection do not churn the allocator.
bool StoreClipboardBlock (const std::uint8_t* data, int size)
{
    if (size <= 0 || data == nullptr)
        return true;

    if (gClipboard.m_pData == nullptr || gClipboard.m_size != size)
    {
        FreeClipboard();
        gClipboard.m_pData = static_cast<std::uint8_t*> (std::malloc (static_cast<std::size_t> (size)));
        if (gClipboard.m_pData == nullptr)
            return false;
    }

    std::memcpy (gClipboard.m_pData, data, static_cast<std::size_t> (size));
    gClipboard.m_size = size;
    gClipboard.m_tag = TClipboard::TAG;
    return true;
}

// Frees the block's bytes; the tag stays as the last store set it.
void FreeClipboard()
{
    std::free (gClipboard.m_pData);
    gClipboard.m_pData = nullptr;
    gClipboard.m_size = 0;
}

// Empty block, no tag.
void ResetClipboard()
{
    FreeClipboard();
    gClipboard.m_tag = 0;
}
