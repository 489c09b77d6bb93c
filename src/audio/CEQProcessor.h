#pragma once

#include "audio/CEQFilter.h"
#include "audio/CPluginInstance.h"

#include <array>
#include <atomic>

// The built-in five-band equalizer of a bus's effect slot: a low-pass, a
// high-pass, a low shelf, a high shelf and a peak band, the same on both
// channels, each set by three values 0-1 (parameter band x 3 + k: k = 0
// frequency, 1 Q, 2 gain). Frequency maps to 20 Hz-20 kHz, Q to 0.1-10
// (1 at the middle), gain to a gain factor of 2 x value (0 dB at 0.5).
// A new equalizer is nearly flat: the low-pass at 20 kHz, the high-pass at
// 20 Hz, every gain at 0 dB. Its state is "EQSettings" with the 15 values.
class CEQProcessor : public CPluginInstance
{
public:
    static constexpr int NUM_BANDS = 5;
    static constexpr int NUM_PARAMETERS = NUM_BANDS * 3;

    CEQProcessor();
    ~CEQProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using CPluginInstance::processBlock;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void fillInPluginDescription (juce::PluginDescription& description) const override;

    // The stored value 0-1 of a parameter (0 outside 0-14).
    float GetParameter (int index) const;
    // Stores the value and sets the band's field on both channels' filters;
    // the coefficients follow at the next block. Other indices are ignored.
    void SetParameter (int index, float value);

    // The value-to-field mappings the editor's labels and the filters share.
    static float FrequencyOfValue (float value);
    static float QOfValue (float value);

    // The default value of a parameter.
    static float DefaultValue (int index);

    // The display name of a band's kind ("Low Pass" ... "Peak").
    static juce::String KindName (int band);

    const CEQFilter& GetFilter (int channel, int band) const;

private:
    // Settings and rate into every filter's coefficients.
    void RecomputeFilters();

    std::array<std::atomic<float>, NUM_PARAMETERS> m_parameters {};
    std::array<CEQFilter, NUM_BANDS> m_leftFilters;
    std::array<CEQFilter, NUM_BANDS> m_rightFilters;
    std::atomic<bool> m_changed { true };
};
