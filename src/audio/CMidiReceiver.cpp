#include "audio/CMidiReceiver.h"

namespace
{
    // Room for a few hundred short messages in each buffer, so that an
    // append rarely allocates while it holds the hand-over lock.
    constexpr int kPendingBytes = 8192;
}

// Both buffers with their room reserved.
CMidiReceiver::CMidiReceiver()
{
    pendingMidi.ensureSize (kPendingBytes);
    m_takenMidi.ensureSize (kPendingBytes);
}

// No controller is mapped onto a parameter.
bool CMidiReceiver::getMidiControllerParameter (int, int, int, int&)
{
    return false;
}

// No MIDI input buses of its own to name.
int CMidiReceiver::getNumMidiInputBuses()
{
    return 0;
}

// No bus has a name.
juce::String CMidiReceiver::getMidiInputBusName (int)
{
    return {};
}

// Appends the message's bytes to the queue at the position; the lock is held
// only for the append.
void CMidiReceiver::addMidiEvent (int, const juce::MidiMessage& message, int samplePosition)
{
    const juce::SpinLock::ScopedLockType lock (m_pendingLock);
    pendingMidi.addEvent (message, samplePosition);
}

// Swaps the queue out under the lock (no copy, no allocation), then copies
// the events inside the block into the block's buffer outside it.
void CMidiReceiver::MergePendingMidi (juce::MidiBuffer& midi, int numSamples)
{
    {
        const juce::SpinLock::ScopedLockType lock (m_pendingLock);
        pendingMidi.swapWith (m_takenMidi);
    }

    for (const auto metadata : m_takenMidi)
        if (metadata.samplePosition >= 0 && metadata.samplePosition < numSamples)
            midi.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);

    m_takenMidi.clear();
}

// Counted under the lock.
int CMidiReceiver::GetNumPendingEvents() const
{
    const juce::SpinLock::ScopedLockType lock (m_pendingLock);
    return pendingMidi.getNumEvents();
}
