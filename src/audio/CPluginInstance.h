#pragma once

#include "audio/CMidiReceiver.h"
#include "audio/CPluginParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The base of the program's own processors (bus output and send, equalizer,
// reverb, the GM Player): a plug-in instance with a quiet default for every
// operation a simple built-in processor does not need, and the program's
// MIDI operations with their defaults (nothing mapped, no named buses, MIDI
// queued for the next block). Each subclass supplies getName, processBlock
// and fillInPluginDescription. It starts with 2 input and 2 output channels.
class CPluginInstance : public juce::AudioPluginInstance, public CMidiReceiver
{
public:
    // One parameter that does nothing (no name, value 0, empty text).
    CPluginInstance();
    ~CPluginInstance() override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int index) const override;
    bool isOutputChannelStereoPair (int index) const override;
    bool silenceInProducesSilenceOut() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // The sample rate last given to prepareToPlay (0 before).
    double GetPreparedSampleRate() const { return m_sampleRate; }

    // Fills a description of a built-in processor: the name as name and
    // descriptive name, format "Internal", the category, the maker's name
    // stored at start-up, version "1.00", the name's hash as unique id, and
    // the channel counts.
    static void FillInternalDescription (juce::PluginDescription& description, const juce::String& name,
                                         const juce::String& category, bool isInstrument,
                                         int numInputChannels, int numOutputChannels);

protected:
    // numParameters parameters that do nothing, answering with the text.
    CPluginInstance (int numParameters, CPluginParameter::Text text);

    double m_sampleRate = 0.0;
};
