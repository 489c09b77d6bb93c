#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

// One queued input event, 12 bytes: the player's tick when it arrived, the
// status without its channel (0x80 ... 0xE0; 255 marks the ring's wrap), the
// two data bytes and two bytes of padding. Readers copy it out as it is.
#pragma pack(push, 1)
struct TMidiInRecord
{
    std::int32_t time;
    std::int32_t kind;
    std::uint8_t data1;
    std::uint8_t data2;
    std::uint8_t pad[2];
};
#pragma pack(pop)
static_assert (sizeof (TMidiInRecord) == 12);
static_assert (offsetof (TMidiInRecord, kind) == 4);
static_assert (offsetof (TMidiInRecord, data1) == 8);
static_assert (offsetof (TMidiInRecord, data2) == 9);

// One key of a chord played for step entry: 0x90, note, velocity, release
// velocity and whether its key is up (a release velocity of 0 is a real one).
#pragma pack(push, 1)
struct TInputNote
{
    std::uint8_t kind;
    std::uint8_t note;
    std::uint8_t velocity;
    std::uint8_t releaseVelocity;
    std::uint8_t released;
};
#pragma pack(pop)
static_assert (sizeof (TInputNote) == 5);

// The MIDI input queue: a ring of 12-byte records that the MIDI input thread
// fills and the message thread empties, every access under the queue's
// re-entrant lock. A record never straddles the buffer's end: when fewer than
// 16 bytes are left the writer leaves a wrap mark and starts again at 0. It
// starts on its own 1024-byte buffer; the MIDI hub gives it a larger one.
class CQueue
{
public:
    static constexpr int INLINE_CAPACITY = 1024;
    static constexpr int RECORD_SIZE = 12;
    static constexpr std::int32_t WRAP_MARK = 255;
    static constexpr int MAX_INPUT_NOTES = 16;

    CQueue();
    virtual ~CQueue();

    CQueue (const CQueue&) = delete;
    CQueue& operator= (const CQueue&) = delete;

    virtual bool Pop (TMidiInRecord& out);
    virtual TMidiInRecord* PopPointer();
    virtual TMidiInRecord* Peek();
    virtual bool AddMessage (const juce::MidiMessage& message);
    virtual bool AddRecord (const TMidiInRecord& record);

    // Takes a heap buffer of the capacity; on a refused allocation the
    // queue keeps its inline buffer. Then empties the queue.
    void UseBuffer (int capacity);

    // Empties the queue under its lock: positions, count and new-data flag 0.
    void Clear();
    void Reset() { Clear(); }

    // The chord played since the last call, once every key is up: up to 16
    // notes, after which the queue is empty; else 0 and the queue untouched.
    int GetQueuedInputNotes (TInputNote* out);

    int GetCapacity() const { return m_capacity; }
    // Unread records.
    int GetCount() const { return m_used / RECORD_SIZE; }
    int GetReadPosition() const { return m_readPos; }
    int GetWritePosition() const { return m_writePos; }
    bool HasNewData() const { return m_bNewData; }
    void ClearNewData() { m_bNewData = false; }
    // The kind field of the slot at a byte position (the wrap mark shows here).
    std::int32_t KindAt (int position) const;
    // Records one lap of the ring holds: those that start below capacity - 16.
    int RecordsPerLap() const;

    juce::CriticalSection& GetLock() { return m_lock; }

private:
    // The record at the read position, past a wrap mark; null when empty.
    TMidiInRecord* NextRecord();

    juce::CriticalSection m_lock;
    std::array<std::uint8_t, INLINE_CAPACITY> m_inline {};
    std::unique_ptr<std::uint8_t[]> m_pHeap;
    std::uint8_t* m_pData;
    int m_capacity = INLINE_CAPACITY;
    int m_readPos = 0;
    int m_writePos = 0;
    int m_used = 0;
    bool m_bNewData = false;
};

// Gives the program's queue its 16000-byte buffer and empties it.
void InitMidiQueue();

// The program's queue as step entry reads it (see CQueue::GetQueuedInputNotes).
int GetQueuedInputNotes (TInputNote* out);

// Orders note records by note number, highest first when descending.
void SortInputNotes (TInputNote* notes, int count, bool descending);
