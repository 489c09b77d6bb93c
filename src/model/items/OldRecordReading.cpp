#include "model/items/OldRecordReading.h"

#include "model/items/CBinStream.h"
#include "model/items/CBarItem.h"
#include "model/items/ItemFactory.h"
#include "model/items/TError.h"

#include <algorithm>
#include <cstring>

// Records the error for the file reader and throws it.
void ThrowReadError (TErrorCode code)
{
    gErrorCode = code;
    throw TError { code };
}

// Reads raw bytes into the record until the stream ends.
bool ReadRecordBytes (CScoreItem& record, CBinStream& stream, int from, int to)
{
    std::uint8_t* bytes = record.GetBytes();
    for (int i = from; i < to; ++i)
    {
        if (stream.IsAtEnd())
            return false;
        stream.ReadByte (bytes[i]);
    }
    return true;
}

// Reads and drops bytes until the count is reached or the stream ends.
bool SkipStreamBytes (CBinStream& stream, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (stream.IsAtEnd())
            return false;
        stream.ReadByte();
    }
    return true;
}

// Sets the deleted bit of the flag byte.
void MarkRecordUnreadable (CScoreItem& record)
{
    record.GetBytes()[13] |= BAR_ITEM_DELETED;
}

// The table's length, or the longest of the classes a code may become.
int RoomNeededFor (TItemType code)
{
    const auto longestOf = [] (TItemType first, TItemType last)
    {
        int longest = 0;
        for (int c = ItemTypeCode (first); c <= ItemTypeCode (last); ++c)
            longest = std::max<int> (longest, GetItemTypeInfo (static_cast<TItemType> (c)).length);
        return longest;
    };
    if (code == OLD_JUMPER_OBJ)
        return longestOf (JUMPER_OBJ, ENDING_OBJ);
    if (code == OLD_GRAPHIC_OBJ || code == GRAPHIC_OBJ)
        return longestOf (GR_RECT_OBJ, GR_WEDGE_OBJ);
    return std::max<int> (0, GetItemTypeInfo (code).length);
}

// Bar items store their header; structure records and unknown codes do not.
bool HasStoredBarHeader (TItemType code)
{
    return GetItemTypeInfo (code).family == TItemFamily::BAR_ITEM;
}

// Every bar item below the MIDI data codes, and those between them and the end-of-bar item.
bool IsWidenedOldCode (TItemType code)
{
    return code < AFTERTOUCH_OBJ || (code > DATA_LAST_OBJ && code < EOB_OBJ);
}

// Cuts the length to the room and answers what the file said.
int CapLengthToRoom (CScoreItem& record, int capacity)
{
    const int stored = record.m_length;
    if (stored > capacity)
        record.SetLength (capacity);
    return stored;
}

// Skips what did not fit, sets the final length and marks a cut record.
void FinishRecordRead (CScoreItem& record, CBinStream& stream, int storedLength, int capacity)
{
    bool whole = true;
    if (storedLength > capacity)
    {
        // The bytes are passed over so that the records behind it stay readable.
        SkipStreamBytes (stream, storedLength - capacity);
        whole = false;
    }

    int length = std::max (record.GetSize(), GetItemLength (record));
    if (length > capacity)
    {
        length = capacity;
        whole = false;
    }
    record.SetLength (std::max (length, MIN_READ_CAPACITY));

    if (! whole)
        MarkRecordUnreadable (record);
}

// Bit i moves to bit 7 - i.
std::uint8_t ReverseBitOrder (std::uint8_t value)
{
    std::uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        if ((value & (1 << i)) != 0)
            r = static_cast<std::uint8_t> (r | (0x80 >> i));
    return r;
}

// The high byte first.
std::uint16_t BigEndianUInt16 (const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t> ((bytes[0] << 8) | bytes[1]);
}

// Each field read as stored (high byte first) and written back as a number.
void SwapRecordShorts (CScoreItem& record, int at, int count, int limit)
{
    std::uint8_t* bytes = record.GetBytes();
    for (int i = 0; i < count && at + 2 * i + 2 <= limit; ++i)
    {
        std::uint8_t* field = bytes + at + 2 * i;
        const auto value = static_cast<std::int16_t> (BigEndianUInt16 (field));
        std::memcpy (field, &value, sizeof (value));
    }
}

// Swapped, then in current units.
void RescaleRecordShorts (CScoreItem& record, int at, int count, int limit)
{
    SwapRecordShorts (record, at, count, limit);
    std::uint8_t* bytes = record.GetBytes();
    for (int i = 0; i < count && at + 2 * i + 2 <= limit; ++i)
    {
        std::uint8_t* field = bytes + at + 2 * i;
        std::int16_t value;
        std::memcpy (&value, field, sizeof (value));
        value = CBinStream::ScaleOldCoord (value);
        std::memcpy (field, &value, sizeof (value));
    }
}
