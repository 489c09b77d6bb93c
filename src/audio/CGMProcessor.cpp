#include "audio/CGMProcessor.h"

#include "audio/CGMCore.h"
#include "audio/CGMProcessorEditor.h"

#include <algorithm>

// The core first, then no inputs and two outputs.
CGMProcessor::CGMProcessor (int instanceNumber)
    : CPluginInstance (kNumParameters, CPluginParameter::Text::twoDecimals),
      m_pCore (std::make_unique<CGMCore>()),
      m_instanceNumber (instanceNumber)
{
    setPlayConfigDetails (0, 2, 0.0, 0);
}

// The core goes with the processor.
CGMProcessor::~CGMProcessor() = default;

// The name every description and saved graph finds it by.
const juce::String CGMProcessor::getName() const
{
    return "GM Player";
}

// The voices take the rate and the largest block.
void CGMProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    CPluginInstance::prepareToPlay (sampleRate, maximumExpectedSamplesPerBlock);
    m_pCore->SetSampleRate (static_cast<float> (sampleRate));
    m_pCore->SetBlockSize (maximumExpectedSamplesPerBlock);
    m_limiter.Prepare (sampleRate);
}

// The voices keep their buffers until the processor goes.
void CGMProcessor::releaseResources()
{
}

// Queued MIDI inside the block joins the block's. The pool renders up to
// each event's sample, the event takes effect there, and so on to the end
// of the block, so a note starts and stops where it was placed rather than
// up to a block late. The pool overwrites both outputs, the level is
// doubled and the limiter keeps it under full scale. The processor makes
// no MIDI.
void CGMProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int n = buffer.getNumSamples();
    MergePendingMidi (midi, n);

    if (buffer.getNumChannels() < 2)
    {
        for (const auto event : midi)
            PlayEvent (event);

        midi.clear();
        buffer.clear();
        return;
    }

    float* outputs[2] = { buffer.getWritePointer (0), buffer.getWritePointer (1) };
    int rendered = 0;

    for (const auto event : midi)
    {
        const int at = std::clamp (event.samplePosition, 0, n);
        RenderSpan (outputs, rendered, at - rendered);
        rendered = std::max (rendered, at);
        PlayEvent (event);
    }

    RenderSpan (outputs, rendered, n - rendered);
    midi.clear();

    buffer.applyGain (0, n, 2.0f);
    m_limiter.Process (outputs, 2, n);
}

// Nothing for an empty span.
void CGMProcessor::RenderSpan (float* const* outputs, int offset, int n)
{
    if (n <= 0)
        return;

    float* const span[2] = { outputs[0] + offset, outputs[1] + offset };
    m_pCore->Render (span, n);
}

// One channel message to the GS module on port 0.
void CGMProcessor::PlayEvent (const juce::MidiMessageMetadata& event)
{
    if (event.numBytes < 1)
        return;

    std::uint8_t status = event.data[0];
    if (status < 0x80 || status >= 0xF0)
        return;

    std::uint8_t bytes[3] = { 0, 0, 0 };
    std::copy_n (event.data + 1, std::min (event.numBytes - 1, 2), bytes);

    if ((status & 0xF0) == 0x90 && bytes[1] == 0)
        status = static_cast<std::uint8_t> (0x80 | (status & 0x0F));

    TMidMessage message;
    message.port = 0;
    message.status = status;
    message.data = bytes;
    m_pCore->ShortMsg (message);
}

// Inputs are numbered from 1.
const juce::String CGMProcessor::getInputChannelName (int channelIndex) const
{
    return juce::String (channelIndex + 1);
}

// Outputs are named by their pair: channels 0 and 1 are "Out(1+2)".
const juce::String CGMProcessor::getOutputChannelName (int channelIndex) const
{
    const int first = (channelIndex / 2) * 2 + 1;
    return "Out(" + juce::String (first) + "+" + juce::String (first + 1) + ")";
}

// Channels come in stereo pairs.
bool CGMProcessor::isInputChannelStereoPair (int) const
{
    return true;
}

// Channels come in stereo pairs.
bool CGMProcessor::isOutputChannelStereoPair (int) const
{
    return true;
}

// An instrument sounds without input.
bool CGMProcessor::silenceInProducesSilenceOut() const
{
    return false;
}

// No tail is announced.
double CGMProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

// Plays MIDI.
bool CGMProcessor::acceptsMidi() const
{
    return true;
}

// Makes none.
bool CGMProcessor::producesMidi() const
{
    return false;
}

// It has its small window.
bool CGMProcessor::hasEditor() const
{
    return true;
}

// A new window on this processor, owned by the caller.
juce::AudioProcessorEditor* CGMProcessor::createEditor()
{
    return new CGMProcessorEditor (*this);
}

// One preset.
int CGMProcessor::getNumPrograms()
{
    return 1;
}

// Always the one preset.
int CGMProcessor::getCurrentProgram()
{
    return 0;
}

// Nothing to switch to.
void CGMProcessor::setCurrentProgram (int)
{
}

// The one preset's name.
const juce::String CGMProcessor::getProgramName (int)
{
    return "Preset 1";
}

// The preset keeps its name.
void CGMProcessor::changeProgramName (int, const juce::String&)
{
}

// An internal instrument with no inputs and two outputs.
void CGMProcessor::fillInPluginDescription (juce::PluginDescription& description) const
{
    Describe (description);
}

// An instrument with no input and a stereo output, under the player's name.
void CGMProcessor::Describe (juce::PluginDescription& description)
{
    FillInternalDescription (description, "GM Player", "Internal Processor", true, 0, 2);
}
