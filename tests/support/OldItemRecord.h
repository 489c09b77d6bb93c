#pragma once

// Bar items in the stored form of the binary score files, read back through
// the item's own ReadMac as the file readers read them.

#include "model/items/CBarItem.h"
#include "support/RawItems.h"
#include "support/TBigEndianBytes.h"

#include <cstring>

namespace OldItemRecord
{
    // A stored record: length, type, scale, the two flag bytes, clock and
    // slot, then (unless oldHeader: files before 4.0) colour and offset
    // clock, then the body from record position 20.
    inline TBigEndianBytes Stored (TItemType type, const TBigEndianBytes& body, bool oldHeader = false)
    {
        const int headerBytes = oldHeader ? 10 : 12;
        TBigEndianBytes stored;
        stored.Short (headerBytes + static_cast<int> (body.bytes.size()) + 4)
            .Byte (static_cast<int> (type)).Byte (0).Byte (0).Byte (0).Short (0).Short (0);
        if (! oldHeader)
            stored.Byte (0).Byte (0);
        return stored.Append (body);
    }

    // Reads a stored record into zeroed room of a capacity (the readers'
    // scratch), answering the room with the record at its start.
    inline RawItems::TBytes Read (const TBigEndianBytes& stored, int capacity = 1024)
    {
        RawItems::TBytes room (static_cast<std::size_t> (capacity), 0);
        const CBarItem endOfBar;
        std::memcpy (room.data(), endOfBar.GetBytes(), BAR_ITEM_HEADER_SIZE);
        auto stream = stored.MakeStream();
        reinterpret_cast<CBarItem&> (room[0]).ReadMac (nullptr, *stream, capacity);
        return room;
    }
}
