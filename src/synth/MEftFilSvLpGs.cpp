#include "synth/MEftFilSvLpGs.h"

#include <algorithm>
#include <emmintrin.h>
#include <cmath>

namespace
{
    // Damping for every resonance index: 1.0 at 0 down to 0.1 at 127.
    const std::array<float, MEftFilSvLpGs::kGsQRange>& ResonanceTable()
    {
        static const std::array<float, MEftFilSvLpGs::kGsQRange> table = []
        {
            std::array<float, MEftFilSvLpGs::kGsQRange> values {};
            for (int i = 0; i < MEftFilSvLpGs::kGsQRange; ++i)
                values[static_cast<size_t> (i)] = static_cast<float> (127 - i) * 0.9f / 127.0f + 0.1f;
            return values;
        }();
        return table;
    }
}

// The frequency of a cutoff index.
float MEftFilSvLpGs::GsCutoffTable2Freq (int index)
{
    return static_cast<float> (std::pow (10.0, 1.0 + kGsCutoffCoef * index / 127.0));
}

// The damping of a resonance index, limited to 0..127.
float MEftFilSvLpGs::ResonanceDamping (int index)
{
    return ResonanceTable()[static_cast<size_t> (std::clamp (index, 0, kGsQRange - 1))];
}

// No track, silent states.
int MEftFilSvLpGs::Init()
{
    m_pCutoffTrack = nullptr;
    return MEftFilSv::Init();
}

// A new rate rebuilds the coefficients; the indexes are taken again.
int MEftFilSvLpGs::SetSampleRate (float hertz)
{
    m_sampleRate = hertz;

    if (hertz != m_tableRate)
    {
        for (int i = 0; i < kGsCutoffRange; ++i)
        {
            const float fc = std::clamp (GsCutoffTable2Freq (i), m_minCutoff, std::max (m_minCutoff, m_maxCutoff));
            m_cutoffTable[static_cast<size_t> (i)] = Coefficient (fc, hertz);
        }

        m_tableRate = hertz;
    }

    const int cutoff = m_cutoffIndex;
    const int resonance = m_resonanceIndex;
    m_cutoffIndex = -1;
    m_resonanceIndex = -1;

    if (cutoff != -1)
        SetCutoffIndex (cutoff);

    if (resonance != -1)
        SetResonanceIndex (resonance);

    return 0;
}

// The coefficient of an index limited to 0..127.
void MEftFilSvLpGs::SetCutoffIndex (int index)
{
    if (index == m_cutoffIndex)
        return;

    m_cutoffIndex = std::clamp (index, 0, kGsCutoffRange - 1);
    m_f = m_cutoffTable[static_cast<size_t> (m_cutoffIndex)];
}

// The damping of an index limited to 0..127.
void MEftFilSvLpGs::SetResonanceIndex (int index)
{
    if (index == m_resonanceIndex)
        return;

    m_resonanceIndex = std::clamp (index, 0, kGsQRange - 1);
    m_q = ResonanceTable()[static_cast<size_t> (m_resonanceIndex)];
}

// The four ways through the filter share one loop. The states and the
// coefficients stay in locals for the block: written through the members,
// every output store (a float that might be one of them) would make the
// compiler load them again for the next sample. The arithmetic is the same
// as Step's, in the same order.
template <bool Add, bool Gain>
void MEftFilSvLpGs::Run (const float* in, float* out, int n)
{
    float low = m_low, high = m_high, band = m_band;
    float f = m_f;
    const float q = m_q;
    const float gain = m_gain;
    const std::int16_t* track = m_pCutoffTrack;
    int index = m_cutoffIndex;

    for (int i = 0; i < n; ++i)
    {
        if (track != nullptr && track[i] != index)
        {
            SetCutoffIndex (track[i]);
            index = m_cutoffIndex;
            f = m_f;
        }

        const float x = Gain ? in[i] * gain : in[i];
        low = f * band + low;
        high = x - low - q * band;
        band = f * high + band;

        if (Add)
            out[i] += low;
        else
            out[i] = low;
    }

    m_low = low;
    m_high = high;
    m_band = band;
}

// Adds the filtered input, with the input gain.
void MEftFilSvLpGs::ProcessAdd (const float* const* inputs, float* const* outputs, int n)
{
    Run<true, true> (inputs[0], outputs[0], n);
}

// Writes the filtered input; input and output may be the same buffer.
void MEftFilSvLpGs::Process (const float* const* inputs, float* const* outputs, int n)
{
    Run<false, false> (inputs[0], outputs[0], n);
}

// Adds the filtered samples to themselves.
void MEftFilSvLpGs::ProcessInPlaceAdd (float* const* channels, int n)
{
    Run<true, false> (channels[0], channels[0], n);
}

// Replaces the samples by the filtered ones.
void MEftFilSvLpGs::ProcessInPlace (float* const* channels, int n)
{
    Run<false, false> (channels[0], channels[0], n);
}

// The coefficients of every sample are found lane by lane first (following
// the track changes the filter's index as Run does), the signals are laid
// side by side, the recursion runs on all lanes, and the results go back.
void MEftFilSvLpGs::ProcessSideBySide (MEftFilSvLpGs* const* filters, float* const* signals, int count, int n)
{
    constexpr int lanes = kSideBySide;
    constexpr int chunk = 256;
    alignas (16) float x[chunk * lanes];
    alignas (16) float f[chunk * lanes];
    alignas (16) float state[3][lanes] {};
    alignas (16) float damping[lanes] {};
    count = std::min (count, lanes);

    for (int lane = 0; lane < count; ++lane)
        if (const MEftFilSvLpGs* filter = filters[lane])
        {
            state[0][lane] = filter->m_low;
            state[1][lane] = filter->m_high;
            state[2][lane] = filter->m_band;
            damping[lane] = filter->m_q;
        }

    __m128 low = _mm_load_ps (state[0]);
    __m128 high = _mm_load_ps (state[1]);
    __m128 band = _mm_load_ps (state[2]);
    const __m128 q = _mm_load_ps (damping);

    for (int start = 0; start < n; start += chunk)
    {
        const int m = std::min (chunk, n - start);

        for (int lane = 0; lane < lanes; ++lane)
        {
            MEftFilSvLpGs* filter = lane < count ? filters[lane] : nullptr;

            if (filter == nullptr)
            {
                for (int i = 0; i < m; ++i)
                {
                    x[i * lanes + lane] = 0.0f;
                    f[i * lanes + lane] = 0.0f;
                }
                continue;
            }

            const float* in = signals[lane] + start;
            const std::int16_t* track = filter->m_pCutoffTrack != nullptr ? filter->m_pCutoffTrack + start : nullptr;
            int index = filter->m_cutoffIndex;
            float coefficient = filter->m_f;

            for (int i = 0; i < m; ++i)
            {
                if (track != nullptr && track[i] != index)
                {
                    filter->SetCutoffIndex (track[i]);
                    index = filter->m_cutoffIndex;
                    coefficient = filter->m_f;
                }

                x[i * lanes + lane] = in[i];
                f[i * lanes + lane] = coefficient;
            }
        }

        for (int i = 0; i < m; ++i)
        {
            const __m128 input = _mm_load_ps (x + i * lanes);
            const __m128 coefficient = _mm_load_ps (f + i * lanes);
            low = _mm_add_ps (_mm_mul_ps (coefficient, band), low);
            high = _mm_sub_ps (_mm_sub_ps (input, low), _mm_mul_ps (q, band));
            band = _mm_add_ps (_mm_mul_ps (coefficient, high), band);
            _mm_store_ps (x + i * lanes, low);
        }

        for (int lane = 0; lane < count; ++lane)
            if (filters[lane] != nullptr)
            {
                float* out = signals[lane] + start;
                for (int i = 0; i < m; ++i)
                    out[i] = x[i * lanes + lane];
            }
    }

    _mm_store_ps (state[0], low);
    _mm_store_ps (state[1], high);
    _mm_store_ps (state[2], band);

    for (int lane = 0; lane < count; ++lane)
        if (MEftFilSvLpGs* filter = filters[lane])
        {
            filter->m_low = state[0][lane];
            filter->m_high = state[1][lane];
            filter->m_band = state[2][lane];
        }
}
