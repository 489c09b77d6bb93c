#include "audio/CQueue.h"

#include <algorithm>
#include <cstring>
#include <new>

// On its inline buffer, empty.
CQueue::CQueue() : m_pData (m_inline.data())
{
}

// The heap buffer goes with its owner.
CQueue::~CQueue() = default;

// A heap buffer when it can be had, then empty.
void CQueue::UseBuffer (int capacity)
{
    {
        const juce::ScopedLock lock (m_lock);
        std::unique_ptr<std::uint8_t[]> buffer (capacity >= RECORD_SIZE + 16
                                                    ? new (std::nothrow) std::uint8_t[static_cast<size_t> (capacity)]()
                                                    : nullptr);

        if (buffer != nullptr)
        {
            m_pHeap = std::move (buffer);
            m_pData = m_pHeap.get();
            m_capacity = capacity;
        }
    }

    Clear();
}

// Positions, count and the new-data flag back to 0.
void CQueue::Clear()
{
    const juce::ScopedLock lock (m_lock);
    m_readPos = 0;
    m_writePos = 0;
    m_used = 0;
    m_bNewData = false;
}

// Slots start at multiples of 12 that leave more than 16 bytes to the end.
int CQueue::RecordsPerLap() const
{
    return (m_capacity - 17) / RECORD_SIZE + 1;
}

// Reads the kind field in place, for the ring's own checks.
std::int32_t CQueue::KindAt (int position) const
{
    const juce::ScopedLock lock (m_lock);
    std::int32_t kind = 0;
    if (position >= 0 && position + 8 <= m_capacity)
        std::memcpy (&kind, m_pData + position + 4, sizeof kind);
    return kind;
}

// Follows a wrap mark to the start of the buffer.
TMidiInRecord* CQueue::NextRecord()
{
    if (m_used <= 0)
        return nullptr;
    if (m_readPos + RECORD_SIZE > m_capacity || KindAt (m_readPos) == WRAP_MARK)
        m_readPos = 0;
    return reinterpret_cast<TMidiInRecord*> (m_pData + m_readPos);
}

// Copies the next record out and removes it.
bool CQueue::Pop (TMidiInRecord& out)
{
    const juce::ScopedLock lock (m_lock);
    TMidiInRecord* record = PopPointer();
    if (record == nullptr)
        return false;
    std::memcpy (&out, record, sizeof out);
    return true;
}

// Removes the next record; the pointer stays good until the writer laps it.
TMidiInRecord* CQueue::PopPointer()
{
    const juce::ScopedLock lock (m_lock);
    TMidiInRecord* record = NextRecord();
    if (record == nullptr)
        return nullptr;
    m_readPos += RECORD_SIZE;
    if (m_readPos >= m_capacity)
        m_readPos = 0;
    m_used -= RECORD_SIZE;
    return record;
}

// The next record where it lies; nothing moves (a wrap is followed only in the lookup).
TMidiInRecord* CQueue::Peek()
{
    const juce::ScopedLock lock (m_lock);
    if (m_used <= 0)
        return nullptr;
    int position = m_readPos;
    if (position + RECORD_SIZE > m_capacity || KindAt (position) == WRAP_MARK)
        position = 0;
    return reinterpret_cast<TMidiInRecord*> (m_pData + position);
}

// A channel message as a record stamped with its time stamp; a note-on of
// velocity 0 is kept as a note-off of velocity 64. System messages are not
// queued and count as taken.
bool CQueue::AddMessage (const juce::MidiMessage& message)
{
    const juce::ScopedLock lock (m_lock);
    const std::uint8_t* bytes = message.getRawData();
    if (message.getRawDataSize() < 1 || bytes[0] >= 0xF0 || bytes[0] < 0x80)
        return true;

    TMidiInRecord record {};
    record.time = static_cast<std::int32_t> (message.getTimeStamp());
    record.kind = bytes[0] & 0xF0;
    record.data1 = message.getRawDataSize() > 1 ? bytes[1] : 0;
    record.data2 = message.getRawDataSize() > 2 ? bytes[2] : 0;
    if (record.kind == 0x90 && record.data2 == 0)
    {
        record.kind = 0x80;
        record.data2 = 64;
    }
    return AddRecord (record);
}

// Appends a record, leaving a wrap mark when the buffer's end is near. A
// record that would land on an unread one is refused (false) so that what is
// queued stays intact; so is one that carries the wrap mark as its kind.
bool CQueue::AddRecord (const TMidiInRecord& record)
{
    const juce::ScopedLock lock (m_lock);
    if (record.kind == WRAP_MARK || m_used / RECORD_SIZE >= RecordsPerLap())
        return false;

    if (m_writePos + 16 >= m_capacity)
    {
        const std::int32_t mark = WRAP_MARK;
        if (m_writePos + 8 <= m_capacity)
            std::memcpy (m_pData + m_writePos + 4, &mark, sizeof mark);
        m_writePos = 0;
    }

    std::memcpy (m_pData + m_writePos, &record, sizeof record);
    m_used += RECORD_SIZE;
    m_writePos += RECORD_SIZE;
    m_bNewData = true;
    return true;
}

// Scans the unread records without taking them: note-ons collect (16 at
// most), a note-off releases the first unreleased note of its number. Only
// when every collected key is up does the chord leave the queue.
int CQueue::GetQueuedInputNotes (TInputNote* out)
{
    const juce::ScopedLock lock (m_lock);
    if (! m_bNewData)
        return 0;
    m_bNewData = false;

    int count = 0;
    int position = m_readPos;
    for (int left = m_used / RECORD_SIZE; left > 0; --left)
    {
        if (position + RECORD_SIZE > m_capacity || KindAt (position) == WRAP_MARK)
            position = 0;
        TMidiInRecord record;
        std::memcpy (&record, m_pData + position, sizeof record);
        position += RECORD_SIZE;

        if (record.kind == 0x90)
        {
            if (count < MAX_INPUT_NOTES)
                out[count++] = TInputNote { 0x90, record.data1, record.data2, 0, 0 };
        }
        else if (record.kind == 0x80)
        {
            for (int i = 0; i < count; ++i)
                if (out[i].note == record.data1 && out[i].released == 0)
                {
                    out[i].releaseVelocity = record.data2;
                    out[i].released = 1;
                    break;
                }
        }
    }

    if (count == 0)
        return 0;
    for (int i = 0; i < count; ++i)
        if (out[i].released == 0)
            return 0;
    Clear();
    return count;
}

// See the header.
void SortInputNotes (TInputNote* notes, int count, bool descending)
{
    if (notes == nullptr || count <= 1)
        return;
    std::sort (notes, notes + count, [descending] (const TInputNote& a, const TInputNote& b) {
        return descending ? a.note > b.note : a.note < b.note;
    });
}
