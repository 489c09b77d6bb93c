/*
 * Answers the parts of juce::AudioProcessor that the test plug-ins have in common, leaving the
 * name, the audio work, the tail length and MIDI input to the derived class. The derived class
 * reads m_parameter while processing, and saving and restoring go through that same parameter.
 */
#pragma once

// What the in-tree test plug-ins share: one float parameter that is also
// their whole state, one program, no editor.

#include <juce_audio_processors/juce_audio_processors.h>

class CTestPluginBase : public juce::AudioProcessor
{
public:
    CTestPluginBase (const BusesProperties& buses, const char* parameterId, const char* parameterName,
                     float maximum, float value)
        : juce::AudioProcessor (buses)
    {
        // addParameter takes ownership, so m_parameter is only a view of it and must not be
        // deleted here.
        addParameter (m_parameter = new juce::AudioParameterFloat (juce::ParameterID { parameterId, 1 }, parameterName,
                                                                   0.0f, maximum, value));
    }

    void releaseResources() override {}
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    bool producesMidi() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    // The parameter's value as four bytes.
    void getStateInformation (juce::MemoryBlock& data) override
    {
        // The false replaces what the block held instead of appending to it.
        juce::MemoryOutputStream (data, false).writeFloat (m_parameter->get());
    }

    void setStateInformation (const void* data, int size) override
    {
        // Shorter data leaves the parameter as it was; bytes after the first four are ignored.
        if (size >= 4)
            *m_parameter = juce::MemoryInputStream (data, (size_t) size, false).readFloat();
    }

protected:
    juce::AudioParameterFloat* m_parameter = nullptr;
};
