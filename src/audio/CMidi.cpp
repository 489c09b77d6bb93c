#include "audio/CMidi.h"

#include "audio/CQueue.h"

namespace
{
    // Made in this order before anything reads them: the queue first,
    // because the hub gives it its buffer.
    CQueue gInputQueue;
    CMidi gHub (gInputQueue);
}

CQueue* gMidiInQueue = &gInputQueue;
CMidi* gMidi = &gHub;

// The queue's buffer, emptied.
CMidi::CMidi (CQueue& inputQueue)
{
    inputQueue.UseBuffer (INPUT_QUEUE_CAPACITY);
}

// Playback stops with the hub once the playback engine exists.
CMidi::~CMidi()
{
    m_bRun = false;
    m_bMidiInput = false;
    m_bAfterInput = false;
}

// Running, no MIDI input, the flag after it on.
void CMidi::ResetFlags()
{
    m_bRun = true;
    m_bMidiInput = false;
    m_bAfterInput = true;
}

// The queue empty, the flags as made.
void ResetMidiHub()
{
    gMidiInQueue->Reset();
    gMidi->ResetFlags();
}
