#include "audio/CEQFilter.h"

#include <algorithm>

// Low-pass at 350 Hz, gain 0.7, Q 5, for 44.1 kHz.
CEQFilter::CEQFilter() = default;

// The frequency is kept below half the rate (the coefficient functions
// refuse anything at or above it) and the gain factor above zero.
void CEQFilter::Update()
{
    const double rate = m_sampleRate.load() > 0.0 ? m_sampleRate.load() : 44100.0;
    const double frequency = std::clamp ((double) m_frequency.load(), 1.0, rate * 0.49);
    const double q = std::max ((double) m_q.load(), 0.01);
    const float factor = std::max (2.0f * m_gain.load(), MIN_GAIN_FACTOR);

    juce::IIRCoefficients coefficients;
    switch (m_kind)
    {
        case lowPass:   coefficients = juce::IIRCoefficients::makeLowPass (rate, frequency); break;
        case highPass:  coefficients = juce::IIRCoefficients::makeHighPass (rate, frequency); break;
        case lowShelf:  coefficients = juce::IIRCoefficients::makeLowShelf (rate, frequency, q, factor); break;
        case highShelf: coefficients = juce::IIRCoefficients::makeHighShelf (rate, frequency, q, factor); break;
        case peak:      coefficients = juce::IIRCoefficients::makePeakFilter (rate, frequency, q, factor); break;
        default:        return;
    }

    setCoefficients (coefficients);
}
