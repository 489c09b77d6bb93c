#include "audio/CPluginNode.h"

#include <pluginterfaces/vst/ivstcomponent.h>

namespace
{
    // Reads a VST3 component's event input buses through the framework's
    // extension; other formats have none.
    struct TEventBusReader : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            auto* component = client.getIComponentPtr();

            if (component == nullptr)
                return;

            using namespace Steinberg::Vst;
            const int count = component->getBusCount (kEvent, kInput);

            for (int i = 0; i < count; ++i)
            {
                BusInfo info {};

                if (component->getBusInfo (kEvent, kInput, i, info) == Steinberg::kResultOk)
                    names.add (juce::String (juce::CharPointer_UTF16 (
                        reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.name))));
                else
                    names.add ({});
            }
        }

        juce::StringArray names;
    };
}

// The instance's buses as they stand, for the node to show the graph.
juce::AudioProcessor::BusesProperties CPluginNode::BusesOf (const juce::AudioProcessor& plugin)
{
    BusesProperties buses;

    for (const bool isInput : { true, false })
    {
        for (int i = 0; i < plugin.getBusCount (isInput); ++i)
        {
            const auto* bus = plugin.getBus (isInput, i);
            buses.addBus (isInput, bus->getName(), bus->getCurrentLayout(), bus->isEnabled());
        }
    }

    return buses;
}

// The controllers are asked for one by one, as the framework's VST3 host
// reads the mapping on its first request.
std::unique_ptr<CPluginNode> CPluginNode::Host (std::unique_ptr<juce::AudioPluginInstance> plugin)
{
    if (plugin == nullptr)
        return nullptr;
    const bool vst3 = plugin->getPluginDescription().pluginFormatName == "VST3";
    auto node = std::make_unique<CPluginNode> (std::move (plugin));
    if (vst3)
        for (int controller = 0; controller < 127; ++controller)
        {
            int parameter = -1;
            node->getMidiControllerParameter (0, 0, controller, parameter);
        }
    return node;
}

// Mirrors the instance's buses and rate, and reads its event buses.
CPluginNode::CPluginNode (std::unique_ptr<juce::AudioPluginInstance> plugin)
    : juce::AudioPluginInstance (BusesOf (*plugin)), m_plugin (std::move (plugin))
{
    setRateAndBufferSizeDetails (m_plugin->getSampleRate(), m_plugin->getBlockSize());
    TEventBusReader reader;
    m_plugin->getExtensions (reader);
    m_midiInputBusNames = reader.names;
}

// The component's event input buses.
int CPluginNode::getNumMidiInputBuses()
{
    return m_midiInputBusNames.size();
}

// A bus's name; empty for one the component does not name or does not have.
juce::String CPluginNode::getMidiInputBusName (int bus)
{
    return m_midiInputBusNames[bus];
}

// The instance goes with the node.
CPluginNode::~CPluginNode() = default;

// The instance's name.
const juce::String CPluginNode::getName() const
{
    return m_plugin->getName();
}

// The node's channel counts, rate and block size, then the instance's own.
void CPluginNode::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    m_plugin->setRateAndBufferSizeDetails (sampleRate, maximumExpectedSamplesPerBlock);
    m_plugin->prepareToPlay (sampleRate, maximumExpectedSamplesPerBlock);
}

// The instance's.
void CPluginNode::releaseResources()
{
    m_plugin->releaseResources();
}

// The queued messages join the block's MIDI before the instance plays it.
void CPluginNode::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    MergePendingMidi (midiMessages, buffer.getNumSamples());
    m_plugin->processBlock (buffer, midiMessages);
}

// The instance's.
void CPluginNode::reset()
{
    m_plugin->reset();
}

// Both the node and the instance.
void CPluginNode::setNonRealtime (bool isNonRealtime) noexcept
{
    juce::AudioPluginInstance::setNonRealtime (isNonRealtime);
    m_plugin->setNonRealtime (isNonRealtime);
}

// The instance reads the engine's play head.
void CPluginNode::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    juce::AudioPluginInstance::setPlayHead (newPlayHead);
    m_plugin->setPlayHead (newPlayHead);
}

// The instance's.
double CPluginNode::getTailLengthSeconds() const
{
    return m_plugin->getTailLengthSeconds();
}

// The instance's.
bool CPluginNode::acceptsMidi() const
{
    return m_plugin->acceptsMidi();
}

// The instance's.
bool CPluginNode::producesMidi() const
{
    return m_plugin->producesMidi();
}

// The instance's.
bool CPluginNode::isMidiEffect() const
{
    return m_plugin->isMidiEffect();
}

// None of the node's own: an editor window opens the instance's editor
// (GetPlugin), which then belongs to the instance and is told of its end.
juce::AudioProcessorEditor* CPluginNode::createEditor()
{
    return nullptr;
}

// The node has none; the instance may.
bool CPluginNode::hasEditor() const
{
    return false;
}

// The instance's.
int CPluginNode::getNumPrograms()
{
    return m_plugin->getNumPrograms();
}

// The instance's.
int CPluginNode::getCurrentProgram()
{
    return m_plugin->getCurrentProgram();
}

// The instance's.
void CPluginNode::setCurrentProgram (int index)
{
    m_plugin->setCurrentProgram (index);
}

// The instance's.
const juce::String CPluginNode::getProgramName (int index)
{
    return m_plugin->getProgramName (index);
}

// The instance's.
void CPluginNode::changeProgramName (int index, const juce::String& newName)
{
    m_plugin->changeProgramName (index, newName);
}

// The instance's state.
void CPluginNode::getStateInformation (juce::MemoryBlock& destData)
{
    m_plugin->getStateInformation (destData);
}

// The instance's state.
void CPluginNode::setStateInformation (const void* data, int sizeInBytes)
{
    m_plugin->setStateInformation (data, sizeInBytes);
}

// The instance's description, so that a saved graph names the plug-in.
void CPluginNode::fillInPluginDescription (juce::PluginDescription& description) const
{
    m_plugin->fillInPluginDescription (description);
}

// The instance's format extensions (VST 2 and VST3 interfaces).
void CPluginNode::getExtensions (juce::ExtensionsVisitor& visitor) const
{
    m_plugin->getExtensions (visitor);
}
