#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The operations every processor of the program offers on top of the
// framework's: MIDI controllers mapped onto parameters, the names of its MIDI
// input buses, and MIDI queued for its next block. The engine routes a
// message to a graph node through addMidiEvent (bus 0 for ordinary ports);
// the processor plays what was queued between two blocks in the next one.
// Built-in processors get these through CPluginInstance; an outside plug-in
// gets them from the graph node that wraps it.
class CMidiReceiver
{
public:
    CMidiReceiver();
    virtual ~CMidiReceiver() = default;

    CMidiReceiver (const CMidiReceiver&) = delete;
    CMidiReceiver& operator= (const CMidiReceiver&) = delete;

    // The parameter that a controller (0-127, 128 channel pressure, 129
    // pitch bend) of a channel (0-15) on a MIDI input bus drives; false when
    // none does.
    virtual bool getMidiControllerParameter (int bus, int channel, int controller, int& parameterIndex);
    virtual int getNumMidiInputBuses();
    virtual juce::String getMidiInputBusName (int bus);
    // Queues the message for the next block at the sample position; the bus
    // is ignored. Never waits longer than the block's brief hand-over, so
    // any thread may call it at any time.
    virtual void addMidiEvent (int bus, const juce::MidiMessage& message, int samplePosition);

    // Called by the processor at the start of a block: moves every queued
    // event whose position lies in [0, numSamples) into the block's buffer
    // at its position and forgets the others. The queue is empty after it.
    void MergePendingMidi (juce::MidiBuffer& midi, int numSamples);

    // The number of queued events (for tests and diagnostics).
    int GetNumPendingEvents() const;

protected:
    // The MIDI queued since the last block. Touch it only under
    // m_pendingLock, which is held just for one append or one swap.
    juce::MidiBuffer pendingMidi;
    mutable juce::SpinLock m_pendingLock;

private:
    // The buffer that a block takes the queue into; it becomes the queue
    // again, emptied, at the next swap, so neither side allocates often.
    juce::MidiBuffer m_takenMidi;
};
