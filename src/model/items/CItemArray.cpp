#include "model/items/CItemArray.h"

#include "model/items/CBinStream.h"
#include "model/items/ItemFactory.h"
#include "model/items/TError.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace
{
    // The largest record a 16-bit length can describe.
    constexpr int MAX_RECORD_LENGTH = 0x7FFF;

    // Whether a source record's stated length can be copied as a record.
    bool IsCopyableLength (const CBarItem& record)
    {
        return record.m_length >= BAR_ITEM_HEADER_SIZE && record.m_length <= MAX_RECORD_LENGTH;
    }
}

// The record at an offset when it is sound: at least a bar-item header long
// and no longer than the bytes left.
const CBarItem* CItemArray::SoundRecordAt (std::int64_t offset) const
{
    const std::int64_t left = GetSize() - offset;
    if (offset < 0 || left < BAR_ITEM_HEADER_SIZE)
        return nullptr;
    const auto* record = reinterpret_cast<const CBarItem*> (GetData() + offset);
    if (record->m_length < BAR_ITEM_HEADER_SIZE || record->m_length > left)
        return nullptr;
    return record;
}

// The sound record at an offset, writable.
CBarItem* CItemArray::SoundRecordAt (std::int64_t offset)
{
    return const_cast<CBarItem*> (static_cast<const CItemArray*> (this)->SoundRecordAt (offset));
}

// The offset of a sound record that starts in this buffer.
std::int64_t CItemArray::OffsetOf (const CBarItem* record) const
{
    if (record == nullptr || GetData() == nullptr)
        return -1;
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (record);
    if (bytes < GetData() || bytes >= GetData() + GetSize())
        return -1;
    const std::int64_t offset = bytes - GetData();
    return SoundRecordAt (offset) == record ? offset : -1;
}

// Every record sound, from the first to the last byte.
bool CItemArray::IsSound() const
{
    std::int64_t offset = 0;
    while (offset < GetSize())
    {
        const CBarItem* record = SoundRecordAt (offset);
        if (record == nullptr)
            return false;
        offset += record->m_length;
    }
    return true;
}

// Cuts at the first damaged record or behind the end-of-bar item and makes
// sure the buffer ends with an end-of-bar item.
bool CItemArray::CutDamaged()
{
    if (GetSize() == 0)
        return false;

    std::int64_t offset = 0;
    const CBarItem* record = nullptr;
    while ((record = SoundRecordAt (offset)) != nullptr && record->m_type != EOB_OBJ)
        offset += record->m_length;

    if (record != nullptr && offset + record->m_length == GetSize())
        return false;   // sound, and the end-of-bar item is last

    if (record != nullptr)
    {
        // Bytes follow the end-of-bar item: drop them, keep the item.
        SetSize (offset + record->m_length);
        return true;
    }

    // Damaged or unclosed at offset: close the buffer there.
    if (! SetSize (offset + BAR_ITEM_HEADER_SIZE))
    {
        SetSize (offset);
        return true;
    }
    const CBarItem endOfBar;
    std::memcpy (GetData() + offset, endOfBar.GetBytes(), BAR_ITEM_HEADER_SIZE);
    return true;
}

// The offset before the first live record whose clock reaches the limit, or
// before the end-of-bar item; walks stop at the end or at a damaged record.
std::int64_t CItemArray::FindInsertionPoint (int limit) const
{
    std::int64_t offset = 0;
    while (const CBarItem* record = SoundRecordAt (offset))
    {
        if (record->m_type == EOB_OBJ)
            break;
        if (! record->IsMarkedDeleted() && record->GetClock() >= limit)
            break;
        offset += record->m_length;
    }
    return offset;
}

// Grows the buffer by size bytes at an offset and fills the gap.
CBarItem* CItemArray::OpenGap (std::int64_t offset, int size, const CBarItem* source)
{
    // A source inside this buffer would move with the reallocation.
    std::vector<std::uint8_t> saved;
    const std::uint8_t* sourceBytes = source != nullptr ? source->GetBytes() : nullptr;
    if (sourceBytes != nullptr && GetData() != nullptr
        && sourceBytes >= GetData() && sourceBytes < GetData() + GetSize())
    {
        if (sourceBytes + size > GetData() + GetSize())
            return nullptr;   // a damaged record of this buffer
        saved.assign (sourceBytes, sourceBytes + size);
        sourceBytes = saved.data();
    }

    const std::int64_t oldSize = GetSize();
    if (! Grow (size))
        return nullptr;

    std::uint8_t* data = GetData();
    std::memmove (data + offset + size, data + offset, static_cast<std::size_t> (oldSize - offset));
    if (sourceBytes != nullptr)
        std::memcpy (data + offset, sourceBytes, static_cast<std::size_t> (size));
    else
        std::memset (data + offset, 0, static_cast<std::size_t> (size));
    return reinterpret_cast<CBarItem*> (data + offset);
}

// Opens a gap at the insertion point for the clock, stamped as an
// end-of-bar item with that clock.
CBarItem* CItemArray::InsertSpace (int clock, int size, bool after)
{
    // A gap shorter than the stamp would be written past; longer than a
    // 16-bit length it could never be a record.
    if (size < BAR_ITEM_HEADER_SIZE || size > MAX_RECORD_LENGTH)
        return nullptr;

    const int limit = after ? clock + 1 : clock;
    CBarItem* gap = OpenGap (FindInsertionPoint (limit), size, nullptr);
    if (gap == nullptr)
        return nullptr;

    const CBarItem endOfBar;
    std::memcpy (gap->GetBytes(), endOfBar.GetBytes(), BAR_ITEM_HEADER_SIZE);
    gap->SetClock (clock);
    return gap;
}

// Appends a copy before the end-of-bar item.
CBarItem* CItemArray::AppendItem (const CBarItem& record)
{
    if (! IsCopyableLength (record))
        return nullptr;
    const int clock = GetSize() != 0 ? 32767 : 0;
    return OpenGap (FindInsertionPoint (clock), record.m_length, &record);
}

// Inserts a copy where its clock belongs among the live records.
CBarItem* CItemArray::InsertItemByClock (const CBarItem& record)
{
    if (! IsCopyableLength (record))
        return nullptr;
    if (GetSize() == 0)
        return OpenGap (0, record.m_length, &record);

    const int wanted = record.GetClock();
    int clock = -1;
    int lastLiveClock = 0;
    std::int64_t offset = 0;
    while (const CBarItem* r = SoundRecordAt (offset))
    {
        if (r->m_type == EOB_OBJ)
            break;
        if (! r->IsMarkedDeleted())
        {
            const int c = r->GetClock();
            if (c >= wanted)
            {
                clock = c == -1 ? 0 : c;
                break;
            }
            lastLiveClock = c;
        }
        offset += r->m_length;
    }
    if (clock < 0)
        clock = lastLiveClock + 1;

    return OpenGap (FindInsertionPoint (clock), record.m_length, &record);
}

// Inserts a copy before the index-th record and counts it.
CBarItem* CItemArray::InsertItemAt (int index, const CBarItem& record)
{
    if (! IsCopyableLength (record))
        return nullptr;
    std::int64_t offset = 0;
    for (int i = 0; i < index && i < m_count; ++i)
    {
        const CBarItem* r = SoundRecordAt (offset);
        if (r == nullptr)
            break;
        offset += r->m_length;
    }
    CBarItem* copy = OpenGap (offset, record.m_length, &record);
    if (copy != nullptr)
        ++m_count;
    return copy;
}

// Grows or shrinks one record in place, moving the records behind it.
CBarItem* CItemArray::ResizeItem (CBarItem* record, int delta)
{
    const std::int64_t offset = OffsetOf (record);
    if (offset < 0)
        return nullptr;
    const int length = record->m_length;
    const int newLength = length + delta;
    if (newLength < BAR_ITEM_HEADER_SIZE || newLength > MAX_RECORD_LENGTH)
        return nullptr;
    const std::int64_t end = offset + length;
    const std::int64_t tail = GetSize() - end;

    if (delta < 0)
    {
        record->SetLength (newLength);
        std::memmove (GetData() + offset + newLength, GetData() + end, static_cast<std::size_t> (tail));
        Grow (delta);
    }
    else
    {
        if (! Grow (delta))
            return nullptr;
        std::uint8_t* data = GetData();
        std::memmove (data + end + delta, data + end, static_cast<std::size_t> (tail));
        std::memset (data + end, 0, static_cast<std::size_t> (delta));
        reinterpret_cast<CBarItem*> (data + offset)->SetLength (newLength);
    }
    return reinterpret_cast<CBarItem*> (GetData() + offset);
}

// Places a copy of the record directly behind it.
CBarItem* CItemArray::DuplicateItem (CBarItem* record)
{
    const std::int64_t offset = OffsetOf (record);
    if (offset < 0)
        return nullptr;
    const int length = record->m_length;
    CBarItem* first = ResizeItem (record, length);
    if (first == nullptr)
        return nullptr;
    first->SetLength (length);
    std::memcpy (GetData() + offset + length, GetData() + offset, static_cast<std::size_t> (length));
    return first;
}

// Removes the record and counts one record less.
CBarItem* CItemArray::RemoveItem (CBarItem* record)
{
    if (OffsetOf (record) < 0)
        return nullptr;
    if (m_count > 0)
        --m_count;
    return RemoveBytes (record);
}

// Removes the record's bytes; the following records move down.
CBarItem* CItemArray::RemoveBytes (CBarItem* record)
{
    const std::int64_t offset = OffsetOf (record);
    if (offset < 0)
        return nullptr;
    const int length = record->m_length;
    const std::int64_t tail = GetSize() - offset - length;
    std::memmove (GetData() + offset, GetData() + offset + length, static_cast<std::size_t> (tail));
    Grow (-length);
    return offset < GetSize() ? reinterpret_cast<CBarItem*> (GetData() + offset) : nullptr;
}

// Copies the bytes into the target, resized to the same size.
bool CItemArray::CopyTo (CItemArray& target) const
{
    if (&target == this)
        return true;
    if (! target.SetSize (GetSize()))
        return false;
    if (GetSize() != 0)
        std::memcpy (target.GetData(), GetData(), static_cast<std::size_t> (GetSize()));
    return true;
}

// A new array holding a copy of the bytes and the count.
std::unique_ptr<CItemArray> CItemArray::Clone() const
{
    auto copy = std::make_unique<CItemArray>();
    if (! CopyTo (*copy))
        return nullptr;
    copy->m_count = m_count;
    return copy;
}

// A buffer with the end-of-bar item alone.
std::unique_ptr<CItemArray> CItemArray::CreateClosed()
{
    auto items = std::unique_ptr<CItemArray> (new (std::nothrow) CItemArray());
    if (items == nullptr || items->AppendItem (CBarItem()) == nullptr)
        return nullptr;
    return items;
}

// Copies the bytes into the target or a new buffer.
CItemArray* CItemArray::CopyInto (CItemArray* target) const
{
    if (target != nullptr)
        return CopyTo (*target) ? target : nullptr;
    auto copy = std::unique_ptr<CItemArray> (new (std::nothrow) CItemArray());
    if (copy == nullptr || ! CopyTo (*copy))
        return nullptr;
    return copy.release();
}

// Lists the records up to the end-of-bar item, counted first so that the
// list is allocated once.
bool CItemArray::GetRecords (std::vector<CBarItem*>& records)
{
    records.clear();
    std::size_t count = 0;
    for (CBarItem* r = GetFirstRecord(); r != nullptr && r->m_type != EOB_OBJ; r = GetRecordAfter (r))
        ++count;
    records.reserve (count);
    CBarItem* r = GetFirstRecord();
    for (; r != nullptr && r->m_type != EOB_OBJ; r = GetRecordAfter (r))
        records.push_back (r);
    return r != nullptr;
}

// The records before the end-of-bar item without the deleted bit, counted
// first so that the list is allocated once (none for an empty list).
std::vector<CBarItem*> CItemArray::GetLiveRecords()
{
    std::size_t count = 0;
    for (CBarItem* r = GetFirstRecord(); r != nullptr && r->m_type != EOB_OBJ; r = GetRecordAfter (r))
        if (! r->IsMarkedDeleted())
            ++count;
    std::vector<CBarItem*> records;
    records.reserve (count);
    for (CBarItem* r = GetFirstRecord(); r != nullptr && r->m_type != EOB_OBJ; r = GetRecordAfter (r))
        if (! r->IsMarkedDeleted())
            records.push_back (r);
    return records;
}

// Writes the records in the new order in front of the rest of the buffer.
void CItemArray::Reorder (const std::vector<CBarItem*>& order)
{
    std::vector<std::uint8_t> block;
    block.reserve (static_cast<std::size_t> (GetSize()));
    std::int64_t covered = 0;
    for (const CBarItem* record : order)
    {
        block.insert (block.end(), record->GetBytes(), record->GetBytes() + record->m_length);
        covered += record->m_length;
    }
    if (covered > GetSize())
        return;
    std::memcpy (GetData(), block.data(), block.size());
}

// A new block of the records and an end-of-bar item.
bool CItemArray::RebuildFrom (const std::vector<CBarItem*>& records)
{
    std::vector<std::uint8_t> block;
    for (const CBarItem* record : records)
        block.insert (block.end(), record->GetBytes(), record->GetBytes() + record->m_length);
    const CBarItem endOfBar;
    block.insert (block.end(), endOfBar.GetBytes(), endOfBar.GetBytes() + BAR_ITEM_HEADER_SIZE);

    CItemBuffer rebuilt;
    if (! rebuilt.SetSize (static_cast<std::int64_t> (block.size())))
        return false;
    std::memcpy (rebuilt.GetData(), block.data(), block.size());
    static_cast<CItemBuffer&> (*this) = std::move (rebuilt);
    return true;
}

// Counts the records before the end-of-bar item.
int CItemArray::CountItems() const
{
    int count = 0;
    std::int64_t offset = 0;
    while (const CBarItem* record = SoundRecordAt (offset))
    {
        if (record->m_type == EOB_OBJ)
            break;
        ++count;
        offset += record->m_length;
    }
    return count;
}

// Steps index records from the first.
CBarItem* CItemArray::GetItemAt (int index)
{
    CBarItem* record = GetFirstRecord();
    for (int i = 0; i < index && record != nullptr; ++i)
        record = GetRecordAfter (record);
    return record;
}

// The first record when it is sound.
CBarItem* CItemArray::GetFirstRecord()
{
    return SoundRecordAt (0);
}

// The sound record behind a record of this buffer.
CBarItem* CItemArray::GetRecordAfter (const CBarItem* record)
{
    const std::int64_t offset = OffsetOf (record);
    if (offset < 0)
        return nullptr;
    return SoundRecordAt (offset + record->m_length);
}

// Lets each of the first count records map its fonts through the table.
void CItemArray::UpdateAllFonts (std::span<const TFontStorage> fontTable)
{
    CBarItem* record = GetFirstRecord();
    for (int i = 0; i < m_count && record != nullptr; ++i)
    {
        record->UpdateFonts (fontTable);
        record = GetRecordAfter (record);
    }
}

// Gives a record its class again from its type code.
CScoreItem* CItemArray::Revive (CScoreItem* record)
{
    return ReviveItem (record->m_type, record);
}

// Revives the index-th record and reads it from the stream in its room.
CBarItem* CItemArray::ReadItem (CBinStream& stream, int index)
{
    CBarItem* record = GetItemAt (index);
    if (record == nullptr)
        return nullptr;
    const std::int64_t room = GetSize() - OffsetOf (record);
    Revive (record);
    record->ReadMac (nullptr, stream, static_cast<int> (std::min<std::int64_t> (room, MAX_RECORD_LENGTH)));
    return record;
}

// Reads a counted list of old records into a new buffer and takes it over.
void CItemArray::ReadLegacyList (CScore* score, CBinStream& stream)
{
    const int count = stream.ReadShort();

    CItemArray list;
    const CBarItem endOfBar;
    if (! list.SetSize (BAR_ITEM_HEADER_SIZE))
        ThrowMemoryError();
    std::memcpy (list.GetData(), endOfBar.GetBytes(), BAR_ITEM_HEADER_SIZE);

    std::vector<std::uint8_t> scratchBytes (LEGACY_SCRATCH_SIZE);
    auto* scratch = reinterpret_cast<CBarItem*> (scratchBytes.data());
    int kept = 0;
    for (int i = 0; i < count && ! stream.IsAtEnd(); ++i)
    {
        // A fresh end-of-bar item each time: nothing of the record before
        // (its class, its bytes) decides how the next one is read.
        std::fill (scratchBytes.begin(), scratchBytes.end(), std::uint8_t { 0 });
        std::memcpy (scratchBytes.data(), endOfBar.GetBytes(), BAR_ITEM_HEADER_SIZE);

        scratch->ReadMac (score, stream, LEGACY_SCRATCH_SIZE);
        // Deleted and damaged records are dropped, and so is an end-of-bar
        // record: the list has its own.
        if (scratch->IsMarkedDeleted() || scratch->m_type == EOB_OBJ)
            continue;
        if (list.AppendItem (*scratch) == nullptr)
            ThrowMemoryError();
        ++kept;
    }

    static_cast<CItemBuffer&> (*this) = std::move (static_cast<CItemBuffer&> (list));
    m_count = kept;
    stream.EndChunk();
}
