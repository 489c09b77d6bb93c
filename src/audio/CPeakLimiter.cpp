#include "audio/CPeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

// Prepared for 44100 Hz until the host says otherwise.
CPeakLimiter::CPeakLimiter()
{
    Prepare (44100.0);
}

// The hold and the recovery step follow the rate; a rate of 0 or less is
// taken as 44100 Hz.
void CPeakLimiter::Prepare (double sampleRate)
{
    if (! (sampleRate > 0.0))
        sampleRate = 44100.0;

    m_holdSamples = static_cast<int> (kHoldSeconds * sampleRate);
    m_decay = static_cast<float> (std::exp (-1.0 / (kReleaseSeconds * sampleRate)));
    Reset();
}

// Unity gain, no hold.
void CPeakLimiter::Reset()
{
    m_gain = 1.0f;
    m_reduction = 0.0f;
    m_holdLeft = 0;
}

// A lower need takes effect at once and restarts the hold; a sample over
// the ceiling whose need is close to the gain (the next peaks of a steady
// loud note, whose samples fall a little below the wave's own peak)
// restarts it too, so the gain does not
// recover between peaks. After the hold the gain climbs back towards
// unity, never above the need, and snaps to exactly 1 once within a
// millionth of it.
void CPeakLimiter::FollowNeeded (float needed)
{
    if (needed < m_gain)
    {
        m_gain = needed;
        m_reduction = 1.0f - needed;
        m_holdLeft = m_holdSamples;
    }
    else if (needed < 1.0f && needed < m_gain * kHoldMargin)
    {
        m_holdLeft = m_holdSamples;
    }
    else if (m_holdLeft > 0)
    {
        --m_holdLeft;
    }
    else if (m_reduction > 0.0f)
    {
        m_reduction = std::max (m_reduction * m_decay, 1.0f - needed);
        if (m_reduction < 1.0e-6f)
            m_reduction = 0.0f;
        m_gain = 1.0f - m_reduction;
    }
}

// Four running maxima in the lanes of a vector register, the largest of
// them at the end: the same largest magnitude as one sample after another
// (a maximum does not round, so its order does not matter), without each
// comparison waiting on the last. A NaN sample is passed over, as
// std::max (peak, NaN) passes over it.
float CPeakLimiter::BlockPeak (const float* const* channels, int numChannels, int n)
{
    const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    __m128 peaks = _mm_setzero_ps();
    float peak = 0.0f;

    for (int c = 0; c < numChannels; ++c)
    {
        const float* samples = channels[c];
        int i = 0;

        for (; i + 4 <= n; i += 4)
            peaks = _mm_max_ps (_mm_and_ps (_mm_loadu_ps (samples + i), magnitude), peaks);

        for (; i < n; ++i)
            peak = std::max (peak, std::abs (samples[i]));
    }

    alignas (16) float lanes[4];
    _mm_store_ps (lanes, peaks);

    for (const float lane : lanes)
        peak = std::max (peak, lane);

    return peak;
}

// A block that stays under the ceiling while the gain is at unity is left
// as it is; otherwise every sample is scaled by the gain its loudest
// channel needs.
void CPeakLimiter::Process (float* const* channels, int numChannels, int n)
{
    if (numChannels <= 0 || n <= 0)
        return;

    if (m_gain == 1.0f && BlockPeak (channels, numChannels, n) <= kCeiling)
        return;

    for (int i = 0; i < n; ++i)
    {
        float peak = 0.0f;
        for (int c = 0; c < numChannels; ++c)
            peak = std::max (peak, std::abs (channels[c][i]));

        FollowNeeded (peak > kCeiling ? kCeiling / peak : 1.0f);

        if (m_gain != 1.0f)
            for (int c = 0; c < numChannels; ++c)
                channels[c][i] *= m_gain;
    }
}
