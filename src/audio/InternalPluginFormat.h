#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// The plug-in format "Internal" of the program's own processors, registered
// with the engine's format manager beside VST and VST3 so that a saved graph
// re-creates built-in nodes from their saved descriptions as it re-creates
// outside plug-ins. It offers nothing to scan. It keeps nine descriptions,
// filled once by asking a temporary processor of each kind (the GM Player's
// from its class: a player would load its sound bank):
//   0-2  the graph's audio input, audio output and MIDI input processors
//   3    "Output Processor"   4  "Send Processor"   5  none (empty)
//   6    "Reverb"             7  "Equalizer"        8  "GM Player"
// The unused slot 5 keeps an empty description and is never created.
class InternalPluginFormat : public juce::AudioPluginFormat
{
public:
    static constexpr int kNumDescriptions = 9;
    static constexpr const char* FORMAT_NAME = "Internal";
    enum
    {
        kAudioInput = 0, kAudioOutput = 1, kMidiInput = 2, kOutputProcessor = 3, kSendProcessor = 4,
        kUnused = 5, kReverb = 6, kEqualizer = 7, kGMPlayer = 8
    };

    InternalPluginFormat();
    ~InternalPluginFormat() override;

    juce::String getName() const override;
    void findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>& results,
                              const juce::String& fileOrIdentifier) override;
    bool fileMightContainThisPluginType (const juce::String& fileOrIdentifier) override;
    juce::String getNameOfPluginFromIdentifier (const juce::String& fileOrIdentifier) override;
    bool pluginNeedsRescanning (const juce::PluginDescription&) override;
    bool doesPluginStillExist (const juce::PluginDescription&) override;
    bool canScanForPlugins() const override;
    bool isTrivialToScan() const override;
    juce::StringArray searchPathsForPlugins (const juce::FileSearchPath& directoriesToSearch,
                                             bool recursive, bool allowPluginsWhichRequireAsynchronousInstantiation) override;
    juce::FileSearchPath getDefaultLocationsToSearch() override;
    bool requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const override;

    // A new processor of the kind whose stored description has exactly (with
    // case) the description's name; no other field is looked at. Null when
    // none has it.
    std::unique_ptr<juce::AudioPluginInstance> CreateInstance (const juce::PluginDescription& description) const;

    // The stored description at an index (0..8).
    const juce::PluginDescription& GetDescription (int index) const;

protected:
    // Hands the new processor (or null, with a message) to the callback at once.
    void createPluginInstance (const juce::PluginDescription& description, double initialSampleRate,
                               int initialBufferSize, PluginCreationCallback callback) override;

private:
    std::array<juce::PluginDescription, kNumDescriptions> m_descriptions;
};
