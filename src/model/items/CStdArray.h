#pragma once

// The array of plain records and numbers (font records, MIDI events, ints,
// staff/voice pairs, bools). Each instance names its own exception type (an
// enumeration); a failed allocation throws its value 0 and leaves the array
// with its previous storage, count and capacity.

#include "model/items/CRawMemory.h"

#include <cstring>
#include <type_traits>
#include <utility>

template <class T, class TException>
class CStdArray
{
    static_assert (std::is_trivially_copyable_v<T>, "CStdArray holds plain records only");
    static_assert (std::is_enum_v<TException>, "each instance throws a value of its own enumeration");

public:
    // The storage a new or emptied array starts with, in elements.
    static constexpr int START_CAPACITY = 128;

    // Storage for 128 elements, count 0.
    CStdArray()
    {
        m_pData = Allocate (nullptr, START_CAPACITY);
        m_capacity = START_CAPACITY;
    }

    ~CStdArray()
    {
        CRawMemory::Free (m_pData);
    }

    // A copy with the same count and capacity.
    CStdArray (const CStdArray& other)
    {
        m_pData = Allocate (nullptr, other.m_capacity);
        std::memcpy (m_pData, other.m_pData, sizeof (T) * static_cast<std::size_t> (other.m_count));
        m_count = other.m_count;
        m_capacity = other.m_capacity;
    }

    // Replaces the contents by a copy of another array's.
    CStdArray& operator= (const CStdArray& other)
    {
        if (this != &other)
        {
            CStdArray copy (other);
            std::swap (m_pData, copy.m_pData);
            std::swap (m_count, copy.m_count);
            std::swap (m_capacity, copy.m_capacity);
        }
        return *this;
    }

    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }
    T& operator[] (int index) { return m_pData[index]; }
    const T& operator[] (int index) const { return m_pData[index]; }

    // Sets the count. 0 gives the start storage of 128 elements; a count
    // between half the capacity and the capacity keeps the storage; any
    // other count reallocates to exactly that many elements. New elements
    // are zeroed.
    void SetCount (int count)
    {
        if (count < 0)
            count = 0;
        int capacity = m_capacity;
        if (count == 0)
            capacity = START_CAPACITY;
        else if (count < m_capacity / 2 || count > m_capacity)
            capacity = count;

        if (capacity != m_capacity)
        {
            m_pData = Allocate (m_pData, capacity);
            m_capacity = capacity;
        }
        if (count > m_count)
            std::memset (static_cast<void*> (m_pData + m_count), 0, sizeof (T) * static_cast<std::size_t> (count - m_count));
        m_count = count;
    }

    // Appends a value; a full array doubles its capacity first.
    void Add (const T& value)
    {
        if (m_count == m_capacity)
        {
            const int capacity = m_capacity > 0 ? m_capacity * 2 : START_CAPACITY;
            const T copy = value;   // the value may live in this array
            m_pData = Allocate (m_pData, capacity);
            m_capacity = capacity;
            m_pData[m_count++] = copy;
            return;
        }
        m_pData[m_count++] = value;
    }

    // Appends a value unless an equal one is present (compared as bytes);
    // answers whether it was added.
    bool AddUnique (const T& value)
    {
        for (int i = 0; i < m_count; ++i)
            if (std::memcmp (&m_pData[i], &value, sizeof (T)) == 0)
                return false;
        Add (value);
        return true;
    }

private:
    // Reallocates to capacity elements, throwing the instance's value 0 when
    // the heap refuses (the old block is then kept).
    static T* Allocate (T* block, int capacity)
    {
        void* storage = CRawMemory::Reallocate (block, sizeof (T) * static_cast<std::size_t> (capacity));
        if (storage == nullptr)
            throw static_cast<TException> (0);
        return static_cast<T*> (storage);
    }

    T* m_pData = nullptr;
    int m_count = 0;
    int m_capacity = 0;
};
