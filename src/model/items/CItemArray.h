#pragma once

// The packed buffer in which item records lie back to back: a track-bar's
// items (closed by the 20-byte end-of-bar item, type 255), a measure's
// bar-level items, the score's page items and lyric lines. The buffer steps
// from record to record by the stored length and never trusts it: a record
// shorter than the bar-item header or running past the buffer is damaged,
// and every walk stops there instead of stepping outside the buffer.

#include "model/items/CBarItem.h"
#include "model/items/CItemBuffer.h"

#include <memory>
#include <vector>

class CBinStream;
class CScore;

class CItemArray : public CItemBuffer
{
public:
    CItemArray() = default;

    // Number of records, for the lists that keep it (page items, lyric lines,
    // lists read from older files); track-bar buffers leave it 0.
    int GetCount() const { return m_count; }
    void SetCount (int count) { m_count = count; }

    // Whether every record is sound: at least 20 bytes and inside the buffer.
    bool IsSound() const;

    // Cuts the buffer at its first damaged record, or behind its end-of-bar
    // item, and closes it with an end-of-bar item when it has none. Answers
    // whether anything had to be cut or closed. An empty buffer stays empty.
    bool CutDamaged();

    // Opens a zeroed gap of size bytes (20-32767) at the insertion point for
    // the clock (after the items of that clock when after is set, else before
    // them; always before the end-of-bar item) and stamps it as an end-of-bar
    // item with that clock. Null when the heap refuses or the size is outside
    // what a record can hold; the buffer is then unchanged.
    CBarItem* InsertSpace (int clock, int size, bool after);

    // Appends a copy of the record before the end-of-bar item.
    CBarItem* AppendItem (const CBarItem& record);

    // Inserts a copy of the record in clock order.
    CBarItem* InsertItemByClock (const CBarItem& record);

    // Inserts a copy before the index-th record (counting at most the kept
    // count of records) and adds 1 to the count.
    CBarItem* InsertItemAt (int index, const CBarItem& record);

    // Grows (delta > 0, zeroed bytes at the record's end) or shrinks one
    // record in place; the record where it now lies, or null when the heap
    // refuses, the record is not one of this buffer's or would become shorter
    // than 20 or longer than 32767 bytes.
    CBarItem* ResizeItem (CBarItem* record, int delta);

    // Places a copy of the record directly behind it; the first of the two
    // where it now lies, or null.
    CBarItem* DuplicateItem (CBarItem* record);

    // Removes the record and subtracts 1 from the count; the record that now
    // starts where it stood, null when it was the last.
    CBarItem* RemoveItem (CBarItem* record);

    // The same without touching the count.
    CBarItem* RemoveBytes (CBarItem* record);

    // Makes the target's bytes an exact copy of these (the count is not
    // copied); false when the heap refuses, the target then unchanged.
    bool CopyTo (CItemArray& target) const;

    // A new array with a copy of the bytes and the same count; null when the
    // heap refuses.
    std::unique_ptr<CItemArray> Clone() const;

    // A new buffer holding only the end-of-bar item; null when memory runs out.
    static std::unique_ptr<CItemArray> CreateClosed();

    // Copies these bytes into the target, or into a new buffer when the
    // target is null. Answers the buffer copied into, or null when memory
    // runs out (the target is then unchanged, a new buffer freed).
    CItemArray* CopyInto (CItemArray* target) const;

    // The records before the end-of-bar item; false when the walk does not
    // reach one (a damaged buffer), the records up to the damage then listed.
    bool GetRecords (std::vector<CBarItem*>& records);

    // The records before the end-of-bar item that are not marked deleted.
    std::vector<CBarItem*> GetLiveRecords();

    // Writes this buffer's records before its end-of-bar item (all of them,
    // as GetRecords lists them) in a new order; the rest stays.
    void Reorder (const std::vector<CBarItem*>& order);

    // Replaces the contents by copies of the records (which may lie in this
    // buffer) and a fresh end-of-bar item; false (unchanged) when memory
    // runs out.
    bool RebuildFrom (const std::vector<CBarItem*>& records);

    // The number of records before the end-of-bar item, deleted ones included.
    int CountItems() const;

    // The record reached after index steps from the first; null past the end.
    CBarItem* GetItemAt (int index);

    // The first record; null for an empty or damaged buffer.
    CBarItem* GetFirstRecord();

    // The record after a record of this buffer; null at the end of the
    // buffer or at a damaged record.
    CBarItem* GetRecordAfter (const CBarItem* record);

    // Passes the score's font table to UpdateFonts of each of the first
    // count records, deleted ones included; a count beyond the records
    // stops at the buffer's end or at a damaged record.
    void UpdateAllFonts (std::span<const TFontStorage> fontTable);

    // Gives a record of the buffer its class again from its type code.
    CScoreItem* Revive (CScoreItem* record);

    // The room of the scratch record that ReadLegacyList reads each record
    // into; a record stated longer is passed over and dropped.
    static constexpr int LEGACY_SCRATCH_SIZE = 8196;

    // Gives the index-th record its class again (Revive) and lets it read
    // itself from an older binary score file (ReadMac, without a score); the
    // bytes from the record to the buffer's end are the room it may fill.
    // The record, or null when the buffer has no index-th record. The
    // reader's errors (TError 3, 10) pass through.
    CBarItem* ReadItem (CBinStream& stream, int index);

    // Replaces the buffer by a list of an older binary score file: a
    // big-endian 16-bit count, then the records, each read by its ReadMac
    // into a scratch record of LEGACY_SCRATCH_SIZE bytes. The records that
    // are neither deleted, damaged nor end-of-bar items are kept in order,
    // closed by one end-of-bar item, and the count becomes their number. A negative count
    // reads nothing, and reading stops where the stream ends whatever the
    // count said. The stream's chunk is ended afterwards. A reader error
    // (TError 3, 10) or a refused allocation (TError 2) leaves the buffer as
    // it was.
    void ReadLegacyList (CScore* score, CBinStream& stream);

private:
    // The sound record starting at an offset, or null.
    const CBarItem* SoundRecordAt (std::int64_t offset) const;
    CBarItem* SoundRecordAt (std::int64_t offset);
    // The offset of a record of this buffer, or -1 when it is not a sound
    // record of it.
    std::int64_t OffsetOf (const CBarItem* record) const;
    // The insertion point for a clock (InsertSpace's walk).
    std::int64_t FindInsertionPoint (int limit) const;
    // Opens a gap of size bytes at an offset and fills it with a copy of the
    // source record's bytes (zeroes without a source); null when the heap
    // refuses. The source may lie in this buffer.
    CBarItem* OpenGap (std::int64_t offset, int size, const CBarItem* source);

    int m_count = 0;
};
