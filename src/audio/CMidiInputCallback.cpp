#include "audio/CMidiInputCallback.h"

#include "audio/CMidi.h"
#include "platform/AudioSystem.h"

// The device is known by its name from here on.
void CMidiInputCallback::handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message)
{
    OnMidiInput (source != nullptr ? source->getName() : juce::String(), message);
}

// See the header.
void OnMidiInput (const juce::String& source, const juce::MidiMessage& message)
{
    if (source.isNotEmpty())
    {
        if (const int index = gAudioSystem.midiInputNames().indexOf (source); index >= 0)
        {
            // Only the values travel (the MIDI settings' light), so relaxed.
            gMidi->m_inputActivity.store (true, std::memory_order_relaxed);
            gMidi->m_inputDevice.store (index, std::memory_order_relaxed);
        }
    }
    gMidi->HandleMidiInput (source, message);
}
