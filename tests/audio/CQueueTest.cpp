#include "audio/CQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // A controller record at a tick; its value tells records apart.
    TMidiInRecord QueueRecord (int tick, int value)
    {
        TMidiInRecord record {};
        record.time = tick;
        record.kind = 0xB0;
        record.data1 = 7;
        record.data2 = static_cast<std::uint8_t> (value & 0x7F);
        return record;
    }

    // A message stamped with a tick, as the input side hands it over.
    juce::MidiMessage Stamped (juce::MidiMessage message, int tick)
    {
        message.setTimeStamp (tick);
        return message;
    }
}

// Each kind of channel message becomes its record: the channel goes, a
// note-on of velocity 0 is a note-off of velocity 64, system messages are
// taken without being queued.
TEST (CQueue, MessagesBecomeRecords)
{
    struct TCase
    {
        juce::MidiMessage message;
        int kind, data1, data2;
    };
    const std::vector<TCase> cases {
        { Stamped (juce::MidiMessage::noteOn (5, 60, static_cast<juce::uint8> (0)), 1920), 0x80, 60, 64 },
        { Stamped (juce::MidiMessage::noteOn (1, 61, static_cast<juce::uint8> (100)), 7), 0x90, 61, 100 },
        { Stamped (juce::MidiMessage::noteOff (16, 62, static_cast<juce::uint8> (0)), 8), 0x80, 62, 0 },
        { Stamped (juce::MidiMessage::controllerEvent (3, 7, 90), 9), 0xB0, 7, 90 },
        { Stamped (juce::MidiMessage::programChange (2, 40), 10), 0xC0, 40, 0 },
        { Stamped (juce::MidiMessage::pitchWheel (4, 0x2001), 11), 0xE0, 0x01, 0x40 },
    };

    CQueue queue;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.message.getDescription().toStdString());
        ASSERT_TRUE (queue.AddMessage (c.message));
        TMidiInRecord record {};
        ASSERT_TRUE (queue.Pop (record));
        EXPECT_EQ (record.time, static_cast<int> (c.message.getTimeStamp()));
        EXPECT_EQ (record.kind, c.kind);
        EXPECT_EQ (record.data1, c.data1);
        EXPECT_EQ (record.data2, c.data2);
    }

    queue.ClearNewData();
    EXPECT_TRUE (queue.AddMessage (juce::MidiMessage::midiClock()));
    const juce::uint8 mmc[] = { 0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7 };
    EXPECT_TRUE (queue.AddMessage (juce::MidiMessage (mmc, 6)));
    EXPECT_EQ (queue.GetCount(), 0);
    EXPECT_FALSE (queue.HasNewData());
}

// On the 1024-byte buffer 84 records fill a lap; the 85th goes to position 0
// behind a wrap mark at 1008, and the reader follows the mark in order.
TEST (CQueue, WrapsBeforeTheBufferEnds)
{
    CQueue queue;
    ASSERT_EQ (queue.RecordsPerLap(), 84);

    for (int i = 0; i < 84; ++i)
        ASSERT_TRUE (queue.AddRecord (QueueRecord (i, i)));
    EXPECT_EQ (queue.GetWritePosition(), 1008);
    for (int i = 0; i < 10; ++i)
    {
        TMidiInRecord record {};
        ASSERT_TRUE (queue.Pop (record));
        EXPECT_EQ (record.time, i);
    }

    ASSERT_TRUE (queue.AddRecord (QueueRecord (84, 84)));
    EXPECT_EQ (queue.KindAt (1008), CQueue::WRAP_MARK);
    EXPECT_EQ (queue.GetWritePosition(), 12);

    for (int i = 10; i < 85; ++i)
    {
        ASSERT_NE (queue.Peek(), nullptr);
        EXPECT_EQ (queue.Peek()->time, i);
        const TMidiInRecord* record = queue.PopPointer();
        ASSERT_NE (record, nullptr);
        EXPECT_EQ (record->time, i);
    }
    EXPECT_EQ (queue.Peek(), nullptr);
    EXPECT_EQ (queue.PopPointer(), nullptr);
    TMidiInRecord none {};
    EXPECT_FALSE (queue.Pop (none));
}

// The 16000-byte ring holds 1332 unread records; the next one would land on
// the oldest unread record, so it and every later one are refused and the
// queued input reads back whole. Reading makes room again.
TEST (CQueue, OverflowKeepsUnreadRecords)
{
    CQueue queue;
    queue.UseBuffer (16000);
    ASSERT_EQ (queue.RecordsPerLap(), 1332);

    for (int i = 0; i < 1332; ++i)
        ASSERT_TRUE (queue.AddRecord (QueueRecord (i, i)));
    for (int i = 1332; i < 1340; ++i)
        EXPECT_FALSE (queue.AddRecord (QueueRecord (i, i)));
    EXPECT_EQ (queue.GetCount(), 1332);

    TMidiInRecord record {};
    ASSERT_TRUE (queue.Pop (record));
    EXPECT_EQ (record.time, 0);
    EXPECT_TRUE (queue.AddRecord (QueueRecord (5000, 1)));
    EXPECT_FALSE (queue.AddRecord (QueueRecord (5001, 2)));

    for (int i = 1; i < 1332; ++i)
    {
        ASSERT_TRUE (queue.Pop (record));
        ASSERT_EQ (record.time, i);
        ASSERT_EQ (record.data2, i & 0x7F);
    }
    ASSERT_TRUE (queue.Pop (record));
    EXPECT_EQ (record.time, 5000);
    EXPECT_FALSE (queue.Pop (record));

    TMidiInRecord mark = QueueRecord (1, 1);
    mark.kind = CQueue::WRAP_MARK;
    EXPECT_FALSE (queue.AddRecord (mark));
}

// Step entry gets a chord only once every key is up, and then the queue is
// empty; a key still held keeps everything queued; a 17th and later key is
// dropped; a release velocity of 0 still releases the key.
TEST (CQueue, ChordsLeaveOnceEveryKeyIsUp)
{
    struct TCase
    {
        const char* name;
        std::vector<juce::MidiMessage> played;
        int notes;
        int leftQueued;
    };
    auto on = [] (int note) { return juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (90)); };
    auto off = [] (int note, int velocity) { return juce::MidiMessage::noteOff (1, note, static_cast<juce::uint8> (velocity)); };
    std::vector<juce::MidiMessage> twenty;
    for (int n = 40; n < 60; ++n)
        twenty.push_back (on (n));
    for (int n = 40; n < 60; ++n)
        twenty.push_back (off (n, 30));

    const std::vector<TCase> cases {
        { "two of three up", { on (60), on (64), on (67), off (60, 40), off (64, 40) }, 0, 5 },
        { "all three up", { on (60), on (64), on (67), off (60, 40), off (64, 40), off (67, 40) }, 3, 0 },
        { "one held", { on (60), on (62), off (62, 40) }, 0, 3 },
        { "release velocity 0", { on (60), off (60, 0) }, 1, 0 },
        { "note-on velocity 0", { on (60), juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (0)) }, 1, 0 },
        { "twenty keys", twenty, 16, 0 },
        { "controller only", { juce::MidiMessage::controllerEvent (1, 7, 9) }, 0, 1 },
    };

    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        CQueue queue;
        TInputNote notes[CQueue::MAX_INPUT_NOTES] {};
        for (const juce::MidiMessage& m : c.played)
            ASSERT_TRUE (queue.AddMessage (m));
        EXPECT_EQ (queue.GetQueuedInputNotes (notes), c.notes);
        EXPECT_EQ (queue.GetCount(), c.leftQueued);
        EXPECT_FALSE (queue.HasNewData());
        EXPECT_EQ (queue.GetQueuedInputNotes (notes), 0);
    }

    // Released velocities and the flag travel with each note.
    CQueue queue;
    TInputNote notes[CQueue::MAX_INPUT_NOTES] {};
    for (const juce::MidiMessage& m : { on (60), on (60), off (60, 0), off (60, 50) })
        queue.AddMessage (m);
    ASSERT_EQ (queue.GetQueuedInputNotes (notes), 2);
    EXPECT_EQ (notes[0].releaseVelocity, 0);
    EXPECT_EQ (notes[0].released, 1);
    EXPECT_EQ (notes[1].releaseVelocity, 50);
    EXPECT_EQ (notes[0].kind, 0x90);
    EXPECT_EQ (notes[0].velocity, 90);
}

// Notes sort by number either way; the rest of each record goes along.
TEST (CQueue, SortsInputNotesByNumber)
{
    TInputNote notes[] = { { 0x90, 64, 1, 0, 1 }, { 0x90, 60, 2, 0, 1 }, { 0x90, 67, 3, 0, 1 } };
    SortInputNotes (notes, 3, false);
    EXPECT_EQ (notes[0].note, 60);
    EXPECT_EQ (notes[0].velocity, 2);
    EXPECT_EQ (notes[2].note, 67);
    SortInputNotes (notes, 3, true);
    EXPECT_EQ (notes[0].note, 67);
    EXPECT_EQ (notes[1].note, 64);
    EXPECT_EQ (notes[2].note, 60);
}
