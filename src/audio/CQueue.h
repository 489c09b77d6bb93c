#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <memory>

// The MIDI input queue: a ring of bytes that the MIDI input thread fills and
// the message thread empties, under the queue's lock. It starts on its own
// 1024-byte buffer; the MIDI hub gives it a larger one.
class CQueue
{
public:
    static constexpr int INLINE_CAPACITY = 1024;

    CQueue();

    // Takes a heap buffer of the capacity; on a refused allocation the
    // queue keeps its inline buffer. Then empties the queue.
    void UseBuffer (int capacity);

    // Empties the queue under its lock: positions and count 0, no wrap.
    void Reset();

    int GetCapacity() const { return m_capacity; }
    int GetCount() const { return m_count; }

private:
    juce::CriticalSection m_lock;
    std::array<std::uint8_t, INLINE_CAPACITY> m_inline {};
    std::unique_ptr<std::uint8_t[]> m_pHeap;
    std::uint8_t* m_pData;
    int m_capacity = INLINE_CAPACITY;
    int m_readPos = 0;
    int m_writePos = 0;
    int m_count = 0;
    bool m_bWrapped = false;
};
