#pragma once

#include "audio/CPeakLimiter.h"
#include "audio/CPluginInstance.h"

#include <memory>

class CGMCore;

// The GM Player: the program's own General MIDI / GS sound module as a
// processor of the graph, with no audio inputs, two outputs and MIDI in.
// MIDI queued through addMidiEvent is played in the next block at its
// sample position there (events outside the block are dropped); the output
// is the voice pool's render at twice its level, held under full scale by a
// peak limiter that leaves anything quieter untouched. No synthesizer state
// is saved.
class CGMProcessor : public CPluginInstance
{
public:
    static constexpr int kNumParameters = 1056;

    // instanceNumber: the engine's GM Player index (0 or 1), 0 when the
    // internal format makes one; kept, not used.
    explicit CGMProcessor (int instanceNumber);
    ~CGMProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using CPluginInstance::processBlock;

    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int index) const override;
    bool isOutputChannelStereoPair (int index) const override;
    bool silenceInProducesSilenceOut() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void fillInPluginDescription (juce::PluginDescription& description) const override;
    // The same description without a player (making one loads its sound bank).
    static void Describe (juce::PluginDescription& description);

    int GetInstanceNumber() const { return m_instanceNumber; }
    CGMCore& GetCore() const { return *m_pCore; }

private:
    // Hands one channel message to the GS module; a note-on of velocity 0
    // goes as a note-off, system messages are skipped.
    void PlayEvent (const juce::MidiMessageMetadata& event);
    // The voice pool's next n samples from the offset into both outputs.
    void RenderSpan (float* const* outputs, int offset, int n);

    std::unique_ptr<CGMCore> m_pCore;
    CPeakLimiter m_limiter;
    int m_instanceNumber;
};
