#pragma once

#include "audio/CMidiReceiver.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The graph node of one hosted plug-in instance (VST 2, VST3, or any
// instance a format makes): it owns the instance, mirrors its buses, hands
// every framework call on to it, and before each block merges the MIDI
// queued through addMidiEvent into the block's MIDI, so that a message sent
// between two blocks is played at its position in the next one. A VST3
// instance's event input buses are counted and named from its component
// (read once, when the node is made); the framework's VST3 host feeds only
// the first event bus and applies the plug-in's MIDI mapping itself, so a
// message for any bus is played on bus 0 and no controller is reported as
// mapped here.
class CPluginNode : public juce::AudioPluginInstance, public CMidiReceiver
{
public:
    explicit CPluginNode (std::unique_ptr<juce::AudioPluginInstance> plugin);
    ~CPluginNode() override;

    // The node an outside plug-in is hosted in, whether made from the known
    // list or read back from a score file; a VST3 instance's MIDI mapping
    // is read once here.
    static std::unique_ptr<CPluginNode> Host (std::unique_ptr<juce::AudioPluginInstance> plugin);

    // The hosted instance.
    juce::AudioPluginInstance& GetPlugin() const { return *m_plugin; }

    // The instance's MIDI input (event) buses and their names: a VST3
    // component's, none for other formats.
    int getNumMidiInputBuses() override;
    juce::String getMidiInputBusName (int bus) override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    void reset() override;
    void setNonRealtime (bool isNonRealtime) noexcept override;
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void fillInPluginDescription (juce::PluginDescription& description) const override;
    void getExtensions (juce::ExtensionsVisitor& visitor) const override;

private:
    static BusesProperties BusesOf (const juce::AudioProcessor& plugin);

    std::unique_ptr<juce::AudioPluginInstance> m_plugin;
    juce::StringArray m_midiInputBusNames;
};
