#include "synth/MEftCho.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
    constexpr float kChorusDelayMs = 14.9921255f;
    constexpr float kChorusDepthMs = 1.5f;
}

// The feedback as its exact bits.
float MEftCho::DefaultFeedback()
{
    const std::uint32_t bits = 0x3D7A046Bu;
    float value = 0.0f;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}

// Base set-up, silent rings, fixed feedback.
int MEftCho::Init()
{
    const int result = MEftBase::Init();
    m_left.fill (0.0f);
    m_right.fill (0.0f);
    m_feedback = DefaultFeedback();
    return result;
}

// The fixed chorus settings, in samples of the new rate.
int MEftCho::SetSampleRate (float hertz)
{
    m_sampleRate = hertz;
    m_writePosition = 0;
    m_lfoRate = 1.0f;
    m_delayTime = kChorusDelayMs;
    m_delaySamples = static_cast<int> (hertz * kChorusDelayMs / 1000.0f);

    if (m_delaySamples >= kRingSize)
        m_delaySamples = kRingMask;

    if (m_delaySamples < 0)
        m_delaySamples = 0;

    m_readPosition = (kRingSize - m_delaySamples) & kRingMask;
    m_lfoPeriod = static_cast<int> (hertz);
    m_depth = kChorusDepthMs;
    m_lfoB = 0.0f;
    m_lfoA = hertz * kChorusDepthMs / 1000.0f;
    m_lfoCoefficient = static_cast<float> (2.0 * std::sin (M_PI * 1.0 / hertz));
    return 0;
}

// A new sweep rate.
void MEftCho::SetRate (float hertz)
{
    if (hertz <= 0.0f)
        return;

    m_lfoRate = hertz;
    m_lfoPeriod = static_cast<int> (m_sampleRate / hertz);
    m_lfoCoefficient = static_cast<float> (2.0 * std::sin (hertz * M_PI / m_sampleRate));
}

// A new sweep depth, restarting the oscillator.
void MEftCho::SetDepth (float ms)
{
    m_depth = ms;
    m_lfoB = 0.0f;
    m_lfoA = ms * m_sampleRate / 1000.0f;
}

// A new delay; the read position keeps its place.
void MEftCho::SetDelayTime (float ms)
{
    m_delayTime = ms;
    m_delaySamples = static_cast<int> (ms * m_sampleRate / 1000.0f);

    if (m_delaySamples > kRingMask)
        m_delaySamples = kRingMask;
}

// Every sample of both rings.
bool MEftCho::IsClear() const
{
    const auto zero = [] (float v) { return v == 0.0f; };
    return std::all_of (m_left.begin(), m_left.end(), zero) && std::all_of (m_right.begin(), m_right.end(), zero);
}

// The sweep's two steps per sample exactly as ProcessAdd makes them, so a
// skipped stretch leaves the oscillator where processing would.
void MEftCho::Skip (int n)
{
    if (n <= 0)
        return;

    TEftSweep sweep = GetSweep();
    sweep.Run (n);
    SkipStepped (sweep, n);
}

// Takes the sweep where the caller's steps left it and moves both
// positions on.
void MEftCho::SkipStepped (const TEftSweep& stepped, int n)
{
    if (n <= 0)
        return;

    m_lfoA = stepped.a;
    m_lfoB = stepped.b;
    m_readPosition = (m_readPosition + n) & kRingMask;
    m_writePosition = (m_writePosition + n) & kRingMask;
}

// Adds the swept, interpolated reads of both rings to the outputs and feeds
// the input with a little of them back.
void MEftCho::ProcessAdd (const float* const* inputs, float* const* outputs, int n)
{
    const float* in = inputs[0];
    float* outLeft = outputs[0];
    float* outRight = outputs[1];
    const int halfPeriod = m_lfoPeriod >> 1;

    for (int s = 0; s < n; ++s)
    {
        m_lfoA -= m_lfoCoefficient * m_lfoB;
        m_lfoB += m_lfoA * m_lfoCoefficient;

        const int whole = static_cast<int> (m_lfoB);
        float frac = m_lfoB - static_cast<float> (whole);
        int i = (m_readPosition + whole) & kRingMask;
        int j = (i + halfPeriod) & kRingMask;

        // A negative sweep interpolates between the sample before and the one at i.
        if (whole < 0 || (whole == 0 && frac < 0.0f))
        {
            frac += 1.0f;
            i = (i - 1) & kRingMask;
            j = (j - 1) & kRingMask;
        }

        const auto ui = static_cast<size_t> (i);
        const auto uj = static_cast<size_t> (j);
        const auto ui1 = static_cast<size_t> ((i + 1) & kRingMask);
        const auto uj1 = static_cast<size_t> ((j + 1) & kRingMask);
        const float left = m_left[ui] + (m_left[ui1] - m_left[ui]) * frac;
        const float right = m_right[uj] + (m_right[uj1] - m_right[uj]) * frac;

        m_readPosition = (m_readPosition + 1) & kRingMask;
        outLeft[s] += left;
        outRight[s] += right;

        const auto w = static_cast<size_t> (m_writePosition);
        m_left[w] = left * m_feedback + in[s];
        m_right[w] = right * m_feedback + in[s];
        m_writePosition = (m_writePosition + 1) & kRingMask;
    }
}
