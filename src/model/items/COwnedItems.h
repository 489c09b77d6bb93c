#pragma once

// The copy and move of a record that owns one item buffer through its
// m_pItems pointer (a track-bar's items, a measure's bar-level list). The
// record is copied byte for byte; the copy then gets a buffer of its own,
// while a move hands the buffer over and leaves the source without one.
// The pointer lies unaligned in the packed records, so it is only ever read
// and written by value, never bound to a reference.

#include <cstring>
#include <utility>

class CItemArray;

class COwnedItems
{
public:
    // Copies the source record's bytes over the target and gives the target
    // a deep copy of the source's buffer (none when it has none). Throws the
    // out-of-memory error when the heap refuses the copy; the target then
    // has no buffer.
    template <typename TRecord>
    static void CopyRecord (TRecord& target, const TRecord& source)
    {
        std::memcpy (target.GetBytes(), source.GetBytes(), TRecord::RECORD_SIZE);
        target.m_pItems = nullptr;
        target.m_pItems = Duplicate (source.m_pItems);
    }

    // Copies the source record's bytes over the target and takes the buffer
    // away from the source.
    template <typename TRecord>
    static void MoveRecord (TRecord& target, TRecord& source)
    {
        std::memcpy (target.GetBytes(), source.GetBytes(), TRecord::RECORD_SIZE);
        source.m_pItems = nullptr;
    }

    // Copies the source record's bytes over the target without a buffer:
    // the target's pointer is null afterwards (a snapshot record that shares
    // the source's items). The target must hold no buffer of its own.
    template <typename TRecord>
    static void CopyRecordWithoutItems (TRecord& target, const TRecord& source)
    {
        std::memcpy (target.GetBytes(), source.GetBytes(), TRecord::RECORD_SIZE);
        target.m_pItems = nullptr;
    }

    // Deletes the record's buffer and clears its pointer.
    template <typename TRecord>
    static void Free (TRecord& record)
    {
        Delete (record.m_pItems);
        record.m_pItems = nullptr;
    }

    // Copy assignment through a copy and a move, so a refused copy leaves
    // the target as it was.
    template <typename TRecord>
    static TRecord& Assign (TRecord& target, const TRecord& source)
    {
        if (&target != &source)
        {
            TRecord copy (source);
            target = std::move (copy);
        }
        return target;
    }

private:
    // A deep copy of a buffer; null for none. Throws the out-of-memory error
    // when the heap refuses it.
    static CItemArray* Duplicate (const CItemArray* items);

    // Deletes a buffer (null is fine).
    static void Delete (CItemArray* items);
};
