#include "model/items/CItemBuffer.h"

#include "model/items/CRawMemory.h"

#include <utility>

// Frees the bytes.
CItemBuffer::~CItemBuffer()
{
    CRawMemory::Free (m_pData);
}

// Takes over another buffer's bytes.
CItemBuffer::CItemBuffer (CItemBuffer&& other) noexcept
    : m_pData (std::exchange (other.m_pData, nullptr)), m_size (std::exchange (other.m_size, 0))
{
}

// Frees the own bytes and takes over another buffer's.
CItemBuffer& CItemBuffer::operator= (CItemBuffer&& other) noexcept
{
    if (this != &other)
    {
        CRawMemory::Free (m_pData);
        m_pData = std::exchange (other.m_pData, nullptr);
        m_size = std::exchange (other.m_size, 0);
    }
    return *this;
}

// Changes the size by delta bytes.
bool CItemBuffer::Grow (std::int64_t delta)
{
    return SetSize (m_size + delta);
}

// Reallocates to exactly size bytes.
bool CItemBuffer::SetSize (std::int64_t size)
{
    if (size < 0)
        return false;
    if (size == m_size)
        return true;
    void* block = CRawMemory::Reallocate (m_pData, static_cast<std::size_t> (size));
    if (block == nullptr && size != 0)
    {
        if (size > m_size)
            return false;
        // A refused shrink keeps the larger block; shrinking never fails.
        m_size = size;
        return true;
    }
    m_pData = static_cast<std::uint8_t*> (block);
    m_size = size;
    return true;
}
