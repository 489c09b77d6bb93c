#include "audio/InternalPluginFormat.h"

#include "audio/CEQProcessor.h"
#include "audio/CGMProcessor.h"
#include "audio/COutputProcessor.h"
#include "audio/CReverbProcessor.h"
#include "audio/CSendProcessor.h"

#include <functional>

namespace
{
    using TInternalFactory = std::function<std::unique_ptr<juce::AudioPluginInstance>()>;
    using TGraphIO = juce::AudioProcessorGraph::AudioGraphIOProcessor;

    // The maker of each description's processor, by index; the unused
    // slot 5 has none (its description stays empty).
    TInternalFactory InternalFactory (int index)
    {
        switch (index)
        {
            case InternalPluginFormat::kAudioInput:
                return [] { return std::make_unique<TGraphIO> (TGraphIO::audioInputNode); };
            case InternalPluginFormat::kAudioOutput:
                return [] { return std::make_unique<TGraphIO> (TGraphIO::audioOutputNode); };
            case InternalPluginFormat::kMidiInput:
                return [] { return std::make_unique<TGraphIO> (TGraphIO::midiInputNode); };
            case InternalPluginFormat::kOutputProcessor:
                return [] { return std::make_unique<COutputProcessor>(); };
            case InternalPluginFormat::kSendProcessor:
                return [] { return std::make_unique<CSendProcessor>(); };
            case InternalPluginFormat::kReverb:
                return [] { return std::make_unique<CReverbProcessor>(); };
            case InternalPluginFormat::kEqualizer:
                return [] { return std::make_unique<CEQProcessor>(); };
            case InternalPluginFormat::kGMPlayer:
                return [] { return std::make_unique<CGMProcessor> (0); };
            default:
                return {};
        }
    }

    // The order in which names are compared when a processor is asked for.
    constexpr std::array<int, 8> kMatchOrder {
        InternalPluginFormat::kAudioOutput, InternalPluginFormat::kAudioInput, InternalPluginFormat::kMidiInput,
        InternalPluginFormat::kOutputProcessor, InternalPluginFormat::kSendProcessor, InternalPluginFormat::kReverb,
        InternalPluginFormat::kEqualizer, InternalPluginFormat::kGMPlayer
    };
}

// Each description asked of a temporary processor of its kind; the GM
// Player's from its class.
InternalPluginFormat::InternalPluginFormat()
{
    for (int i = 0; i < kNumDescriptions; ++i)
    {
        // A player would load its whole sound bank only to be described.
        if (i == kGMPlayer)
            CGMProcessor::Describe (m_descriptions[static_cast<size_t> (i)]);
        else if (const auto make = InternalFactory (i))
            make()->fillInPluginDescription (m_descriptions[static_cast<size_t> (i)]);
    }
}

// The descriptions go with the format.
InternalPluginFormat::~InternalPluginFormat() = default;

// The format's name, stored in every built-in description.
juce::String InternalPluginFormat::getName() const
{
    return FORMAT_NAME;
}

// Built-in processors live in no file.
void InternalPluginFormat::findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>&, const juce::String&)
{
}

// No file holds a built-in processor.
bool InternalPluginFormat::fileMightContainThisPluginType (const juce::String&)
{
    return false;
}

// The identifier is the name itself.
juce::String InternalPluginFormat::getNameOfPluginFromIdentifier (const juce::String& fileOrIdentifier)
{
    return fileOrIdentifier;
}

// Built-in processors never change on disk.
bool InternalPluginFormat::pluginNeedsRescanning (const juce::PluginDescription&)
{
    return false;
}

// Built-in processors are always there.
bool InternalPluginFormat::doesPluginStillExist (const juce::PluginDescription&)
{
    return true;
}

// Nothing to scan.
bool InternalPluginFormat::canScanForPlugins() const
{
    return false;
}

// Nothing to scan, so nothing is slow.
bool InternalPluginFormat::isTrivialToScan() const
{
    return true;
}

// Nothing is found in any folder.
juce::StringArray InternalPluginFormat::searchPathsForPlugins (const juce::FileSearchPath&, bool, bool)
{
    return {};
}

// No folder to search.
juce::FileSearchPath InternalPluginFormat::getDefaultLocationsToSearch()
{
    return {};
}

// Built-in processors are made on the calling thread.
bool InternalPluginFormat::requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const
{
    return false;
}

// Names are compared exactly, in the fixed order; an empty name never
// matches (the unused slot's description is empty).
std::unique_ptr<juce::AudioPluginInstance> InternalPluginFormat::CreateInstance (const juce::PluginDescription& description) const
{
    if (description.name.isEmpty())
        return nullptr;

    for (const int index : kMatchOrder)
    {
        if (description.name != m_descriptions[static_cast<size_t> (index)].name)
            continue;
        if (const auto make = InternalFactory (index))
            return make();
    }

    return nullptr;
}

// One of the nine; an index outside them reads the unused empty one.
const juce::PluginDescription& InternalPluginFormat::GetDescription (int index) const
{
    if (index < 0 || index >= kNumDescriptions)
        index = kUnused;
    return m_descriptions[static_cast<size_t> (index)];
}

// Synchronous: the processor (or null and a message) goes to the callback.
void InternalPluginFormat::createPluginInstance (const juce::PluginDescription& description, double, int,
                                                 PluginCreationCallback callback)
{
    auto instance = CreateInstance (description);
    const juce::String error = instance == nullptr ? juce::String ("No internal processor is named ") + description.name
                                                   : juce::String();
    callback (std::move (instance), error);
}
