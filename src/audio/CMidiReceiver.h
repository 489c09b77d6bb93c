#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The four operations the engine asks of every processor in a graph beyond
// the framework's own: a MIDI controller's parameter, the MIDI input buses
// and their names, and a MIDI message queued for the next block. A node's
// processor that offers them derives from this as well; the defaults keep
// the messages in pendingMidi, which the processor merges into the MIDI of
// its next processBlock (TakePendingMidi). Sends come from the audio thread
// between two blocks and from the message thread at any time, so the queue
// is held by a short spin lock of its own and never waits on a block.
class CMidiReceiver
{
public:
    CMidiReceiver();
    virtual ~CMidiReceiver();

    // bus, channel 0-15, controller 0-127 (128 channel pressure, 129 pitch
    // bend) -> the parameter index it drives; false when none does.
    virtual bool getMidiControllerParameter (int bus, int channel, int controller, int& parameterIndex);
    // The processor's MIDI input buses (0 by default) and a bus's name.
    virtual int getNumMidiInputBuses();
    virtual juce::String getMidiInputBusName (int bus);
    // Queues the message at the sample position of the next block; the bus
    // is ignored by default.
    virtual void addMidiEvent (int bus, const juce::MidiMessage& message, int samplePosition);

    // Adds every queued message to the block's MIDI at its position and
    // empties the queue; called at the start of processBlock.
    void TakePendingMidi (juce::MidiBuffer& blockMidi);

    // How many messages wait (for tests and the meters).
    int GetNumPendingMidi() const;

protected:
    juce::MidiBuffer pendingMidi;

private:
    mutable juce::SpinLock m_pendingLock;
};
