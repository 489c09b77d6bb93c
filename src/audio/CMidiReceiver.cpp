#include "audio/CMidiReceiver.h"

namespace
{
    // Room for a few hundred messages, so that queuing seldom allocates.
    constexpr int PENDING_MIDI_BYTES = 4096;
}

// An empty queue with room reserved.
CMidiReceiver::CMidiReceiver()
{
    pendingMidi.ensureSize (PENDING_MIDI_BYTES);
}

// Nothing to release beyond the queue.
CMidiReceiver::~CMidiReceiver() = default;

// No controller drives a parameter.
bool CMidiReceiver::getMidiControllerParameter (int, int, int, int&)
{
    return false;
}

// No named buses.
int CMidiReceiver::getNumMidiInputBuses()
{
    return 0;
}

// No names.
juce::String CMidiReceiver::getMidiInputBusName (int)
{
    return {};
}

// Into the queue, under its lock.
void CMidiReceiver::addMidiEvent (int, const juce::MidiMessage& message, int samplePosition)
{
    const juce::SpinLock::ScopedLockType lock (m_pendingLock);
    pendingMidi.addEvent (message, samplePosition);
}

// The whole queue at once, under its lock.
void CMidiReceiver::TakePendingMidi (juce::MidiBuffer& blockMidi)
{
    const juce::SpinLock::ScopedLockType lock (m_pendingLock);

    if (pendingMidi.isEmpty())
        return;

    blockMidi.addEvents (pendingMidi, 0, -1, 0);
    pendingMidi.clear();
}

// The messages waiting.
int CMidiReceiver::GetNumPendingMidi() const
{
    const juce::SpinLock::ScopedLockType lock (m_pendingLock);
    return pendingMidi.getNumEvents();
}
