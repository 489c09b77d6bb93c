#include "audio/CQueue.h"

#include <new>

// On its inline buffer, empty.
CQueue::CQueue() : m_pData (m_inline.data())
{
}

// A heap buffer when it can be had, then empty.
void CQueue::UseBuffer (int capacity)
{
    {
        const juce::ScopedLock lock (m_lock);
        std::unique_ptr<std::uint8_t[]> buffer (capacity > 0 ? new (std::nothrow) std::uint8_t[static_cast<size_t> (capacity)]
                                                             : nullptr);

        if (buffer != nullptr)
        {
            m_pHeap = std::move (buffer);
            m_pData = m_pHeap.get();
            m_capacity = capacity;
        }
    }

    Reset();
}

// Positions and count back to 0.
void CQueue::Reset()
{
    const juce::ScopedLock lock (m_lock);
    m_readPos = 0;
    m_writePos = 0;
    m_count = 0;
    m_bWrapped = false;
}
