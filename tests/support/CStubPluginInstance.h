#pragma once

// A plug-in instance for tests: one stereo output, no editor, one program,
// no state, silence from every block. Tests derive from it and replace only
// what they watch.

#include <juce_audio_processors/juce_audio_processors.h>

class CStubPluginInstance : public juce::AudioPluginInstance
{
public:
    // The instance under the given name, with a stereo output.
    explicit CStubPluginInstance (const juce::String& name)
        : juce::AudioPluginInstance (BusesProperties().withOutput ("Out", juce::AudioChannelSet::stereo())),
          m_name (name)
    {
    }

    const juce::String getName() const override { return m_name; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
    void fillInPluginDescription (juce::PluginDescription& description) const override { description.name = getName(); }

private:
    juce::String m_name;
};
