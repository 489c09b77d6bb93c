#pragma once

#include "audio/CPluginInstance.h"

#include <array>
#include <atomic>

// The built-in reverb of a bus's effect slot: the framework's reverb with
// five parameters ("Room Size", "Damping", "Wet Level", "Dry Level",
// "Width"), tuned to the device's rate when prepared. Its state is
// "ReverbSettings" with the five values as attributes.
class CReverbProcessor : public CPluginInstance
{
public:
    static constexpr int NUM_PARAMETERS = 5;
    enum { roomSize = 0, damping = 1, wetLevel = 2, dryLevel = 3, width = 4 };

    CReverbProcessor();
    ~CReverbProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using CPluginInstance::processBlock;
    bool silenceInProducesSilenceOut() const override;
    double getTailLengthSeconds() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void fillInPluginDescription (juce::PluginDescription& description) const override;

    // The field of a parameter (0 outside 0-4).
    float GetParameter (int index) const;
    // Replaces one field and applies the whole set; another index applies
    // the set unchanged.
    void SetParameter (int index, float value);

    // The name of a parameter; empty outside 0-4.
    static juce::String ParameterName (int index);

    // The set the framework's reverb runs with.
    const juce::Reverb::Parameters& GetReverbParameters() const { return m_reverb.getParameters(); }

private:
    // The five values and the freeze mode into the framework's reverb.
    void ApplyValues();

    juce::Reverb m_reverb;
    std::array<std::atomic<float>, NUM_PARAMETERS> m_values {};
};
