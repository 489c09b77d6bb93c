#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// One band of the equalizer on one channel: the framework's second-order
// filter with the band's kind and settings. The settings are written on the
// message thread; Update turns them into coefficients, which the filter
// swaps in under its own lock, so the audio thread never sees half a set.
class CEQFilter : public juce::IIRFilter
{
public:
    enum TKind { lowPass = 0, highPass = 1, lowShelf = 2, highShelf = 3, peak = 4 };

    // The lowest gain factor handed to the coefficient functions: a factor
    // of 0 would divide by zero in the peak filter (-36 dB is near silence).
    static constexpr float MIN_GAIN_FACTOR = 1.0f / 64.0f;

    CEQFilter();

    // Computes the coefficients of the kind from the settings and makes the
    // filter active; an unknown kind leaves the filter as it was.
    void Update();

    int m_kind = lowPass;
    std::atomic<float> m_gain { 0.7f };         // gain factor / 2 (0-1)
    std::atomic<float> m_q { 5.0f };
    std::atomic<float> m_frequency { 350.0f };  // Hz
    std::atomic<double> m_sampleRate { 44100.0 };
};
