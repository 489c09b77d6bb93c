#pragma once

// The score's containers: elements held by value, one after another, with
// the growth and shrink rule the score's layout relies on. Elements are full
// C++ objects (track-bars, measures, systems ...): the array copy-constructs,
// moves and destroys them through their own operations.
//
// Replacing the storage moves every record: the one place that happens
// (Reallocate, and Clear which frees it) lets the current-position chain
// follow its records (FollowMovedRecords); a removal nulls the links to the
// records it leaves destroyed past the new end. Nothing else may keep a pointer to
// an element across a call that can grow, shrink or clear the array: keep
// the index and fetch the element again.

#include "model/items/CurrentChain.h"
#include "model/items/TError.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

template <class T>
class CArray
{
public:
    CArray() = default;

    // Destroys every element in index order, then frees the storage.
    ~CArray()
    {
        Clear();
    }

    // New storage for as many elements, each copy-constructed from the
    // source's. An element copy that throws destroys the copies made so far
    // and frees the storage before the error goes on.
    CArray (const CArray& other)
    {
        Reallocate (other.m_count);
        try
        {
            for (int i = 0; i < other.m_count; ++i)
            {
                new (m_pData + i) T (other.m_pData[i]);
                ++m_count;
            }
        }
        catch (...)
        {
            Clear();
            throw;
        }
    }

    // Replaces the elements by copies of another array's.
    CArray& operator= (const CArray& other)
    {
        if (this != &other)
        {
            CArray copy (other);
            Swap (copy);
        }
        return *this;
    }

    // Takes over another array's storage.
    CArray (CArray&& other) noexcept
    {
        Swap (other);
    }

    // Takes over another array's storage, destroying the own elements.
    CArray& operator= (CArray&& other) noexcept
    {
        if (this != &other)
        {
            Clear();
            Swap (other);
        }
        return *this;
    }

    // Number of elements.
    int GetCount() const { return m_count; }
    // Number of elements the storage holds.
    int GetAllocated() const { return m_allocated; }

    T& operator[] (int index) { return m_pData[index]; }
    const T& operator[] (int index) const { return m_pData[index]; }
    T* begin() { return m_pData; }
    T* end() { return m_pData + m_count; }
    const T* begin() const { return m_pData; }
    const T* end() const { return m_pData + m_count; }

    // Appends a copy of the element.
    T& Add (const T& element)
    {
        return Insert (m_count, element);
    }

    // Inserts a copy of the element before the index (at the end when the
    // index is out of range).
    T& Insert (int index, const T& element)
    {
        index = ClampIndex (index);
        InsertMultiple (index, element, 1);
        return m_pData[index];
    }

    // Inserts count copies of the element before the index.
    void InsertMultiple (int index, const T& element, int count)
    {
        if (count <= 0)
            return;
        index = ClampIndex (index);
        // Every copy is made before the gap opens: a copy that runs out of
        // memory then leaves the array as it was. (The element may live in
        // this array.)
        std::vector<T> copies;
        try
        {
            copies.reserve (static_cast<std::size_t> (count));
        }
        catch (const std::bad_alloc&)
        {
            throw TError { ERROR_OUT_OF_MEMORY };
        }
        for (int i = 0; i < count; ++i)
            copies.emplace_back (element);
        EnsureAllocated (m_count + count);
        OpenGap (index, count);
        for (int i = 0; i < count; ++i)
            new (m_pData + index + i) T (std::move (copies[static_cast<std::size_t> (i)]));
        m_count += count;
    }

    // Removes the element at the index: it is destroyed before the following
    // elements move down; the storage may shrink.
    void Remove (int index)
    {
        RemoveRange (index, 1);
    }

    // Removes count elements from the index on.
    void RemoveRange (int index, int count)
    {
        if (index < 0)
        {
            count += index;
            index = 0;
        }
        if (index >= m_count || count <= 0)
            return;
        if (count > m_count - index)
            count = m_count - index;
        for (int i = index; i < index + count; ++i)
            m_pData[i].~T();
        for (int i = index + count; i < m_count; ++i)
        {
            new (m_pData + i - count) T (std::move (m_pData[i]));
            m_pData[i].~T();
        }
        // The storage stays: links keep their indexes, as when it moves,
        // and those past the new end (destroyed records) become null.
        FollowMovedRecords (m_pData, StorageBytes (m_count), m_pData, StorageBytes (m_count - count));
        m_count -= count;
        ShrinkAfterRemoval();
    }

    // Moves the element at one index to another, the others shifting over.
    void Move (int from, int to)
    {
        if (from < 0 || from >= m_count || from == to)
            return;
        if (to < 0 || to >= m_count)
            to = m_count - 1;
        T moving (std::move (m_pData[from]));
        if (from < to)
            for (int i = from; i < to; ++i)
                m_pData[i] = std::move (m_pData[i + 1]);
        else
            for (int i = from; i > to; --i)
                m_pData[i] = std::move (m_pData[i - 1]);
        m_pData[to] = std::move (moving);
    }

    // Sets the number of elements: new ones default-constructed at the end,
    // surplus ones destroyed.
    void Resize (int count)
    {
        if (count < 0)
            count = 0;
        if (count < m_count)
        {
            RemoveRange (count, m_count - count);
            return;
        }
        EnsureAllocated (count);
        while (m_count < count)
        {
            new (m_pData + m_count) T();
            ++m_count;
        }
    }

    // Destroys every element and frees the storage.
    void Clear()
    {
        for (int i = 0; i < m_count; ++i)
            m_pData[i].~T();
        FollowMovedRecords (m_pData, StorageBytes (m_allocated), nullptr, 0);
        ::operator delete (m_pData, std::align_val_t (alignof (T)));
        m_pData = nullptr;
        m_count = 0;
        m_allocated = 0;
    }

    // Reads one array of the older binary score format: the tag (raw four
    // bytes), a big-endian int16 count (0 when the chunk is exhausted), then
    // each element by its own ReadMac, numbered by its index; an element
    // read through the item operations gets its own size as the room it may
    // fill. A wrong tag throws TError 3; a negative count, one above
    // maxCount or one whose records cannot all be in the rest of the stream
    // (each takes at least minRecordBytes) throws TError 10 (a corrupted
    // file); in these cases the array is left as it was. So a few bytes
    // never claim thousands of records.
    template <class TScore, class TStream>
    void ReadLegacy (TScore* score, TStream& stream, std::uint32_t expectedTag, int maxCount, int minRecordBytes = 1)
    {
        if (stream.ReadTag() != expectedTag)
            throw TError { ERROR_INVALID_FILE };
        const int count = stream.ReadShort();
        if (count < 0 || count > maxCount
            || static_cast<std::int64_t> (count) * minRecordBytes > stream.GetBytesLeft())
            throw TError { ERROR_CORRUPTED_FILE };
        Resize (count);
        for (int i = 0; i < count; ++i)
        {
            if constexpr (requires { m_pData[i].ReadMac (score, stream, 0); })
                m_pData[i].ReadMac (score, stream, static_cast<int> (sizeof (T)));
            else
                m_pData[i].ReadMac (score, stream);
            m_pData[i].m_number = static_cast<std::int16_t> (i);
        }
    }

private:
    // An index clamped into 0 .. count.
    int ClampIndex (int index) const
    {
        return (index < 0 || index > m_count) ? m_count : index;
    }

    // Makes room for at least needed elements: (needed + needed / 2 + 8)
    // rounded down to a multiple of 8.
    void EnsureAllocated (int needed)
    {
        if (needed <= m_allocated)
            return;
        Reallocate ((needed + needed / 2 + 8) & ~7);
    }

    // Shrinks the storage to the used count when it holds more than twice that.
    void ShrinkAfterRemoval()
    {
        if (m_allocated > m_count * 2)
            Reallocate (m_count);
    }

    // Moves the elements into storage for exactly allocated elements; a
    // refused allocation throws TError 2 with the array unchanged.
    void Reallocate (int allocated)
    {
        T* storage = nullptr;
        if (allocated > 0)
        {
            storage = static_cast<T*> (::operator new (sizeof (T) * static_cast<std::size_t> (allocated),
                                                       std::align_val_t (alignof (T)), std::nothrow));
            if (storage == nullptr)
                throw TError { ERROR_OUT_OF_MEMORY };
        }
        for (int i = 0; i < m_count; ++i)
        {
            new (storage + i) T (std::move (m_pData[i]));
            m_pData[i].~T();
        }
        FollowMovedRecords (m_pData, StorageBytes (m_allocated), storage, StorageBytes (m_count));
        ::operator delete (m_pData, std::align_val_t (alignof (T)));
        m_pData = storage;
        m_allocated = allocated;
    }

    // The bytes that count elements take.
    static std::size_t StorageBytes (int count)
    {
        return sizeof (T) * static_cast<std::size_t> (count);
    }

    // Moves the elements from the index on up by count places.
    void OpenGap (int index, int count)
    {
        for (int i = m_count - 1; i >= index; --i)
        {
            new (m_pData + i + count) T (std::move (m_pData[i]));
            m_pData[i].~T();
        }
    }

    // Exchanges the storage of two arrays.
    void Swap (CArray& other) noexcept
    {
        std::swap (m_pData, other.m_pData);
        std::swap (m_count, other.m_count);
        std::swap (m_allocated, other.m_allocated);
    }

    T* m_pData = nullptr;
    int m_count = 0;
    int m_allocated = 0;
};
