#include "audio/CReverbProcessor.h"

#include "audio/COutputParameter.h"
#include "audio/EffectEditorLinks.h"
#include "platform/CSafeXmlReader.h"
#include "platform/AsciiCase.h"

namespace
{
    constexpr std::array<const char*, CReverbProcessor::NUM_PARAMETERS> kReverbParameterNames {
        "Room Size", "Damping", "Wet Level", "Dry Level", "Width"
    };
    constexpr std::array<const char*, CReverbProcessor::NUM_PARAMETERS> kReverbAttributeNames {
        "roomSize", "damping", "wetLevel", "dryLevel", "width"
    };
    // What a saved element without a value restores (not the start values).
    constexpr std::array<float, CReverbProcessor::NUM_PARAMETERS> kReverbRestoreDefaults {
        0.75f, 0.5f, 0.75f, 0.5f, 0.5f
    };

    // The value of a parameter in the framework's set.
    float ReverbField (const juce::Reverb::Parameters& p, int index)
    {
        switch (index)
        {
            case CReverbProcessor::roomSize: return p.roomSize;
            case CReverbProcessor::damping:  return p.damping;
            case CReverbProcessor::wetLevel: return p.wetLevel;
            case CReverbProcessor::dryLevel: return p.dryLevel;
            case CReverbProcessor::width:    return p.width;
            default: return 0.0f;
        }
    }
}

// The framework reverb's start values, one parameter object per field.
CReverbProcessor::CReverbProcessor() : CPluginInstance (0, CPluginParameter::Text::empty)
{
    const auto start = m_reverb.getParameters();
    for (int i = 0; i < NUM_PARAMETERS; ++i)
    {
        m_values[(size_t) i] = ReverbField (start, i);
        addHostedParameter (std::make_unique<COutputParameter> (kReverbParameterNames[(size_t) i], m_values[(size_t) i],
                                                                ReverbField (start, i), [this] { ApplyValues(); }));
    }
}

// Nothing of its own to free.
CReverbProcessor::~CReverbProcessor() = default;

// "Reverb".
const juce::String CReverbProcessor::getName() const
{
    return "Reverb";
}

// Keeps the rate and tunes the reverb's delay lines to it, so the sound is
// the same at every device rate.
void CReverbProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    CPluginInstance::prepareToPlay (sampleRate, maximumExpectedSamplesPerBlock);
    if (sampleRate > 0.0)
        m_reverb.setSampleRate (sampleRate);
    m_reverb.reset();
}

// Channel 0 alone in mono, else channels 0 and 1 in stereo, in place;
// further channels and MIDI are left alone.
void CReverbProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int samples = buffer.getNumSamples();
    if (buffer.getNumChannels() == 1)
        m_reverb.processMono (buffer.getWritePointer (0), samples);
    else if (buffer.getNumChannels() >= 2)
        m_reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), samples);
}

// A reverb rings on after its input stops.
bool CReverbProcessor::silenceInProducesSilenceOut() const
{
    return false;
}

// Long enough for the largest room to die away.
double CReverbProcessor::getTailLengthSeconds() const
{
    return 4.0;
}

// The editor of the window above this layer, when one is installed.
juce::AudioProcessorEditor* CReverbProcessor::createEditor()
{
    return gEffectEditorLinks.makeReverbEditor ? gEffectEditorLinks.makeReverbEditor (*this) : nullptr;
}

// The reverb has its own editor.
bool CReverbProcessor::hasEditor() const
{
    return true;
}

// "ReverbSettings" with the five values.
void CReverbProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement state ("ReverbSettings");
    for (int i = 0; i < NUM_PARAMETERS; ++i)
        state.setAttribute (kReverbAttributeNames[(size_t) i], (double) m_values[(size_t) i].load());
    copyXmlToBinary (state, destData);
}

// "ReverbSettings" in any letter case: each value from its attribute or the
// restore default, the freeze mode kept; anything else changes nothing.
void CReverbProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto state = CSafeXmlReader::ParseBinaryState (data, sizeInBytes);
    if (state == nullptr || ! AsciiCase::Equal (state->getTagName(), "ReverbSettings"))
        return;

    for (int i = 0; i < NUM_PARAMETERS; ++i)
        m_values[(size_t) i] = (float) state->getDoubleAttribute (kReverbAttributeNames[(size_t) i],
                                                                  kReverbRestoreDefaults[(size_t) i]);
    ApplyValues();
}

// "Reverb", an internal processor with two channels in and out.
void CReverbProcessor::fillInPluginDescription (juce::PluginDescription& description) const
{
    FillInternalDescription (description, "Reverb", "Internal Reverb", false, 2, 2);
}

// The field.
float CReverbProcessor::GetParameter (int index) const
{
    return juce::isPositiveAndBelow (index, NUM_PARAMETERS) ? m_values[(size_t) index].load() : 0.0f;
}

// One field, then the whole set.
void CReverbProcessor::SetParameter (int index, float value)
{
    if (juce::isPositiveAndBelow (index, NUM_PARAMETERS))
        m_values[(size_t) index] = value;
    ApplyValues();
}

// The name, or empty.
juce::String CReverbProcessor::ParameterName (int index)
{
    return juce::isPositiveAndBelow (index, NUM_PARAMETERS) ? juce::String (kReverbParameterNames[(size_t) index])
                                                           : juce::String();
}

// The set built from the values with the current freeze mode.
void CReverbProcessor::ApplyValues()
{
    auto p = m_reverb.getParameters();
    p.roomSize = m_values[roomSize];
    p.damping = m_values[damping];
    p.wetLevel = m_values[wetLevel];
    p.dryLevel = m_values[dryLevel];
    p.width = m_values[width];
    m_reverb.setParameters (p);
}
