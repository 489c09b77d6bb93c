#include "audio/CEQProcessor.h"

#include "audio/COutputParameter.h"
#include "audio/EffectEditorLinks.h"
#include "platform/CSafeXmlReader.h"
#include "platform/AsciiCase.h"

#include <cmath>

namespace
{
    constexpr std::array<const char*, CEQProcessor::NUM_BANDS> kEqKindNames {
        "Low Pass", "High Pass", "Low Shelf", "High Shelf", "Peak"
    };
    constexpr std::array<const char*, 3> kEqFieldNames { "Freq", "Q", "Gain" };
    constexpr std::array<const char*, 3> kEqAttributeNames { "freq", "q", "gain" };

    // Frequency values of a new equalizer: the pass bands at the ends of the
    // range, the shelves at about 220 Hz and 8 kHz, the peak at about 1 kHz.
    constexpr std::array<float, CEQProcessor::NUM_BANDS> kEqDefaultFrequencies { 1.0f, 0.0f, 0.01f, 0.4f, 0.05f };

    // The attribute of a parameter in "EQSettings": "freq0", "q0", "gain0", ...
    juce::String EqAttributeName (int index)
    {
        return juce::String (kEqAttributeNames[(size_t) (index % 3)]) + juce::String (index / 3);
    }
}

// The ten filters of fixed kinds, each parameter at its default.
CEQProcessor::CEQProcessor() : CPluginInstance (0, CPluginParameter::Text::empty)
{
    m_sampleRate = 44100.0;

    for (int band = 0; band < NUM_BANDS; ++band)
    {
        m_leftFilters[(size_t) band].m_kind = band;
        m_rightFilters[(size_t) band].m_kind = band;
    }

    for (int i = 0; i < NUM_PARAMETERS; ++i)
    {
        const juce::String name = juce::String (kEqKindNames[(size_t) (i / 3)]) + " " + kEqFieldNames[(size_t) (i % 3)];
        addHostedParameter (std::make_unique<COutputParameter> (name, m_parameters[(size_t) i], DefaultValue (i),
                                                                [this, i] { SetParameter (i, m_parameters[(size_t) i].load()); }));
        SetParameter (i, DefaultValue (i));
    }

    RecomputeFilters();
}

// Nothing of its own to free.
CEQProcessor::~CEQProcessor() = default;

// "Equalizer".
const juce::String CEQProcessor::getName() const
{
    return "Equalizer";
}

// The rate goes into every filter, whose coefficients are made again.
void CEQProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    CPluginInstance::prepareToPlay (sampleRate, maximumExpectedSamplesPerBlock);
    for (auto& filter : m_leftFilters)
        filter.reset();
    for (auto& filter : m_rightFilters)
        filter.reset();
    RecomputeFilters();
}

// All five bands in place: the left filters on channel 0, the right ones
// on channel 1; further channels pass. Changed settings are taken first.
void CEQProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (m_changed.exchange (false))
        RecomputeFilters();

    const int samples = buffer.getNumSamples();
    if (buffer.getNumChannels() > 0)
        for (auto& filter : m_leftFilters)
            filter.processSamples (buffer.getWritePointer (0), samples);
    if (buffer.getNumChannels() > 1)
        for (auto& filter : m_rightFilters)
            filter.processSamples (buffer.getWritePointer (1), samples);
}

// The editor of the window above this layer, when one is installed.
juce::AudioProcessorEditor* CEQProcessor::createEditor()
{
    return gEffectEditorLinks.makeEQEditor ? gEffectEditorLinks.makeEQEditor (*this) : nullptr;
}

// The equalizer has its own editor.
bool CEQProcessor::hasEditor() const
{
    return true;
}

// "EQSettings" with the 15 values.
void CEQProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement state ("EQSettings");
    for (int i = 0; i < NUM_PARAMETERS; ++i)
        state.setAttribute (EqAttributeName (i), (double) m_parameters[(size_t) i].load());
    copyXmlToBinary (state, destData);
}

// "EQSettings" in any letter case; an absent value takes its default (an
// empty element from an older file gives a new equalizer's settings);
// anything else changes nothing.
void CEQProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto state = CSafeXmlReader::ParseBinaryState (data, sizeInBytes);
    if (state == nullptr || ! AsciiCase::Equal (state->getTagName(), "EQSettings"))
        return;

    for (int i = 0; i < NUM_PARAMETERS; ++i)
        SetParameter (i, (float) state->getDoubleAttribute (EqAttributeName (i), DefaultValue (i)));
}

// "Equalizer", an internal processor with two channels in and out.
void CEQProcessor::fillInPluginDescription (juce::PluginDescription& description) const
{
    FillInternalDescription (description, "Equalizer", "Internal Equalizer", false, 2, 2);
}

// The stored value.
float CEQProcessor::GetParameter (int index) const
{
    return juce::isPositiveAndBelow (index, NUM_PARAMETERS) ? m_parameters[(size_t) index].load() : 0.0f;
}

// Value clamped to 0-1, then the field of both filters of the band.
void CEQProcessor::SetParameter (int index, float value)
{
    if (! juce::isPositiveAndBelow (index, NUM_PARAMETERS))
        return;

    value = juce::jlimit (0.0f, 1.0f, value);
    m_parameters[(size_t) index] = value;

    const auto band = (size_t) (index / 3);
    for (auto* filter : { &m_leftFilters[band], &m_rightFilters[band] })
    {
        switch (index % 3)
        {
            case 0: filter->m_frequency = FrequencyOfValue (value); break;
            case 1: filter->m_q = QOfValue (value); break;
            default: filter->m_gain = value; break;
        }
    }

    m_changed = true;
}

// 20 Hz at 0 to 20 kHz at 1, in a straight line.
float CEQProcessor::FrequencyOfValue (float value)
{
    return value * 19980.0f + 20.0f;
}

// 0.1 at 0, 1 at 0.5, 10 at 1, evenly on a log scale.
float CEQProcessor::QOfValue (float value)
{
    return 0.1f * std::pow (100.0f, value);
}

// The band's frequency of a new equalizer, Q 0.5 (1.0), gain 0.5 (0 dB).
float CEQProcessor::DefaultValue (int index)
{
    if (! juce::isPositiveAndBelow (index, NUM_PARAMETERS))
        return 0.0f;
    return index % 3 == 0 ? kEqDefaultFrequencies[(size_t) (index / 3)] : 0.5f;
}

// The band's kind name; empty outside the five.
juce::String CEQProcessor::KindName (int band)
{
    return juce::isPositiveAndBelow (band, NUM_BANDS) ? juce::String (kEqKindNames[(size_t) band]) : juce::String();
}

// One of the ten filters (channel 0 left, else right; band clamped).
const CEQFilter& CEQProcessor::GetFilter (int channel, int band) const
{
    const auto b = (size_t) juce::jlimit (0, NUM_BANDS - 1, band);
    return channel == 0 ? m_leftFilters[b] : m_rightFilters[b];
}

// The current rate (44.1 kHz before any) into each filter, then its
// coefficients.
void CEQProcessor::RecomputeFilters()
{
    const double rate = m_sampleRate > 0.0 ? m_sampleRate : 44100.0;
    for (auto* filters : { &m_leftFilters, &m_rightFilters })
        for (auto& filter : *filters)
        {
            filter.m_sampleRate = rate;
            filter.Update();
        }
}
