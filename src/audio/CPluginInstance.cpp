#include "audio/CPluginInstance.h"

#include "platform/DataFolders.h"

// One parameter that does nothing.
CPluginInstance::CPluginInstance() : CPluginInstance (1, CPluginParameter::Text::empty)
{
}

// The parameters, then 2 inputs and 2 outputs with no rate or block size yet.
CPluginInstance::CPluginInstance (int numParameters, CPluginParameter::Text text)
{
    for (int i = 0; i < numParameters; ++i)
        addHostedParameter (std::make_unique<CPluginParameter> (i, text));

    setPlayConfigDetails (2, 2, 0.0, 0);
}

// Nothing of its own to free.
CPluginInstance::~CPluginInstance() = default;

// Keeps the rate; a simple processor prepares nothing else.
void CPluginInstance::prepareToPlay (double sampleRate, int)
{
    m_sampleRate = sampleRate;
}

// Nothing to free.
void CPluginInstance::releaseResources()
{
}

// Channels have no names by default.
const juce::String CPluginInstance::getInputChannelName (int) const
{
    return {};
}

// Channels have no names by default.
const juce::String CPluginInstance::getOutputChannelName (int) const
{
    return {};
}

// No channel is announced as half of a stereo pair by default.
bool CPluginInstance::isInputChannelStereoPair (int) const
{
    return false;
}

// No channel is announced as half of a stereo pair by default.
bool CPluginInstance::isOutputChannelStereoPair (int) const
{
    return false;
}

// A plain effect is silent on silence.
bool CPluginInstance::silenceInProducesSilenceOut() const
{
    return true;
}

// No tail after the input stops.
double CPluginInstance::getTailLengthSeconds() const
{
    return 0.0;
}

// Takes no MIDI by default.
bool CPluginInstance::acceptsMidi() const
{
    return false;
}

// Makes no MIDI by default.
bool CPluginInstance::producesMidi() const
{
    return false;
}

// No editor by default.
juce::AudioProcessorEditor* CPluginInstance::createEditor()
{
    return nullptr;
}

// No editor by default.
bool CPluginInstance::hasEditor() const
{
    return false;
}

// No programs by default.
int CPluginInstance::getNumPrograms()
{
    return 0;
}

// No programs by default.
int CPluginInstance::getCurrentProgram()
{
    return 0;
}

// No programs to choose.
void CPluginInstance::setCurrentProgram (int)
{
}

// No programs to name.
const juce::String CPluginInstance::getProgramName (int)
{
    return {};
}

// No programs to rename.
void CPluginInstance::changeProgramName (int, const juce::String&)
{
}

// A simple processor saves no state.
void CPluginInstance::getStateInformation (juce::MemoryBlock&)
{
}

// A simple processor reads no state.
void CPluginInstance::setStateInformation (const void*, int)
{
}

// The common fields of every built-in processor's description.
void CPluginInstance::FillInternalDescription (juce::PluginDescription& description, const juce::String& name,
                                               const juce::String& category, bool isInstrument,
                                               int numInputChannels, int numOutputChannels)
{
    description.name = name;
    description.descriptiveName = name;
    description.pluginFormatName = "Internal";
    description.category = category;
    description.manufacturerName = gMakerName;
    description.version = "1.00";
    description.fileOrIdentifier = {};
    description.uniqueId = name.hashCode();
    description.isInstrument = isInstrument;
    description.numInputChannels = numInputChannels;
    description.numOutputChannels = numOutputChannels;
}
