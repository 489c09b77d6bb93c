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

// The recursion of Step on every lane, the registers' steps interleaved;
// the states go back to state when the run ends.
template <int Registers>
void MEftFilSvLpGs::RunLanes (float* x, const float* f, float (&state)[3][kSideBySide], const float* damping, int m)
{
    constexpr int stride = kSideBySide;
    __m128 low[Registers], high[Registers], band[Registers], q[Registers];

    for (int r = 0; r < Registers; ++r)
    {
        low[r] = _mm_load_ps (state[0] + r * kLanes);
        high[r] = _mm_load_ps (state[1] + r * kLanes);
        band[r] = _mm_load_ps (state[2] + r * kLanes);
        q[r] = _mm_load_ps (damping + r * kLanes);
    }

    for (int i = 0; i < m; ++i)
    {
        for (int r = 0; r < Registers; ++r)
        {
            const __m128 input = _mm_load_ps (x + i * stride + r * kLanes);
            const __m128 coefficient = _mm_load_ps (f + i * stride + r * kLanes);
            low[r] = _mm_add_ps (_mm_mul_ps (coefficient, band[r]), low[r]);
            high[r] = _mm_sub_ps (_mm_sub_ps (input, low[r]), _mm_mul_ps (q[r], band[r]));
            band[r] = _mm_add_ps (_mm_mul_ps (coefficient, high[r]), band[r]);
            _mm_store_ps (x + i * stride + r * kLanes, low[r]);
        }
    }

    for (int r = 0; r < Registers; ++r)
    {
        _mm_store_ps (state[0] + r * kLanes, low[r]);
        _mm_store_ps (state[1] + r * kLanes, high[r]);
        _mm_store_ps (state[2] + r * kLanes, band[r]);
    }
}

// The coefficients of every sample are found lane by lane first (following
// the track changes the filter's index as Run does), the signals are laid
// side by side four lanes at a time (a transposition of four samples of
// four lanes), the recursion runs on all lanes, and the results go back the
// same way. Empty lanes read silence and write into a discarded row.
void MEftFilSvLpGs::ProcessSideBySide (MEftFilSvLpGs* const* filters, float* const* signals, int count, int n)
{
    constexpr int lanes = kSideBySide;
    constexpr int chunk = 128;
    alignas (16) float x[chunk * lanes];
    alignas (16) float f[chunk * lanes];
    alignas (16) float coefficients[lanes][chunk];
    alignas (16) static const float silence[chunk] {};
    alignas (16) float discarded[chunk];
    alignas (16) float state[3][lanes] {};
    alignas (16) float damping[lanes] {};
    count = std::clamp (count, 0, lanes);
    const int registers = (count + kLanes - 1) / kLanes;
    const int used = registers * kLanes;

    for (int lane = 0; lane < count; ++lane)
        if (const MEftFilSvLpGs* filter = filters[lane])
        {
            state[0][lane] = filter->m_low;
            state[1][lane] = filter->m_high;
            state[2][lane] = filter->m_band;
            damping[lane] = filter->m_q;
        }

    for (int start = 0; start < n; start += chunk)
    {
        const int m = std::min (chunk, n - start);
        const float* ins[lanes] {};
        float* outs[lanes] {};

        for (int lane = 0; lane < used; ++lane)
        {
            MEftFilSvLpGs* filter = lane < count ? filters[lane] : nullptr;
            float* coefficient = coefficients[lane];

            if (filter == nullptr)
            {
                ins[lane] = silence;
                outs[lane] = discarded;
                std::fill (coefficient, coefficient + m, 0.0f);
                continue;
            }

            ins[lane] = signals[lane] + start;
            outs[lane] = signals[lane] + start;
            const std::int16_t* track = filter->m_pCutoffTrack != nullptr ? filter->m_pCutoffTrack + start : nullptr;

            if (track == nullptr)
            {
                std::fill (coefficient, coefficient + m, filter->m_f);
                continue;
            }

            int index = filter->m_cutoffIndex;
            float value = filter->m_f;

            // While the coefficient is its index's, each sample's is the
            // table's entry of its track value held to the table: the
            // coefficients the filter would take on its way, read without a
            // test per sample; it ends at the last sample's index.
            // A track that holds one value (a settled envelope) gives one
            // coefficient.
            if (index >= 0 && index < kGsCutoffRange && value == filter->m_cutoffTable[static_cast<size_t> (index)])
            {
                const float* table = filter->m_cutoffTable.data();
                int moved = 0;

                for (int i = 1; i < m; ++i)
                    moved |= track[i] ^ track[0];

                if (moved == 0)
                    std::fill (coefficient, coefficient + m, table[std::clamp (static_cast<int> (track[0]), 0, kGsCutoffRange - 1)]);
                else
                    for (int i = 0; i < m; ++i)
                        coefficient[i] = table[std::clamp (static_cast<int> (track[i]), 0, kGsCutoffRange - 1)];

                filter->SetCutoffIndex (track[m - 1]);
                continue;
            }

            for (int i = 0; i < m; ++i)
            {
                if (track[i] != index)
                {
                    filter->SetCutoffIndex (track[i]);
                    index = filter->m_cutoffIndex;
                    value = filter->m_f;
                }

                coefficient[i] = value;
            }
        }

        for (int r = 0; r < registers; ++r)
        {
            const float* const* in = ins + r * kLanes;
            const float* const c[] { coefficients[r * kLanes], coefficients[r * kLanes + 1], coefficients[r * kLanes + 2],
                                     coefficients[r * kLanes + 3] };
            float* xr = x + r * kLanes;
            float* fr = f + r * kLanes;
            int i = 0;

            for (; i + 4 <= m; i += 4)
            {
                __m128 a = _mm_loadu_ps (in[0] + i), b = _mm_loadu_ps (in[1] + i);
                __m128 d = _mm_loadu_ps (in[2] + i), e = _mm_loadu_ps (in[3] + i);
                _MM_TRANSPOSE4_PS (a, b, d, e);
                _mm_store_ps (xr + (i + 0) * lanes, a);
                _mm_store_ps (xr + (i + 1) * lanes, b);
                _mm_store_ps (xr + (i + 2) * lanes, d);
                _mm_store_ps (xr + (i + 3) * lanes, e);

                a = _mm_load_ps (c[0] + i), b = _mm_load_ps (c[1] + i);
                d = _mm_load_ps (c[2] + i), e = _mm_load_ps (c[3] + i);
                _MM_TRANSPOSE4_PS (a, b, d, e);
                _mm_store_ps (fr + (i + 0) * lanes, a);
                _mm_store_ps (fr + (i + 1) * lanes, b);
                _mm_store_ps (fr + (i + 2) * lanes, d);
                _mm_store_ps (fr + (i + 3) * lanes, e);
            }

            for (; i < m; ++i)
                for (int k = 0; k < kLanes; ++k)
                {
                    xr[i * lanes + k] = in[k][i];
                    fr[i * lanes + k] = c[k][i];
                }
        }

        switch (registers)
        {
            case 1: RunLanes<1> (x, f, state, damping, m); break;
            case 2: RunLanes<2> (x, f, state, damping, m); break;
            case 3: RunLanes<3> (x, f, state, damping, m); break;
            case 4: RunLanes<4> (x, f, state, damping, m); break;
            default: break;
        }

        for (int r = 0; r < registers; ++r)
        {
            float* const* out = outs + r * kLanes;
            const float* xr = x + r * kLanes;
            int i = 0;

            for (; i + 4 <= m; i += 4)
            {
                __m128 a = _mm_load_ps (xr + (i + 0) * lanes), b = _mm_load_ps (xr + (i + 1) * lanes);
                __m128 d = _mm_load_ps (xr + (i + 2) * lanes), e = _mm_load_ps (xr + (i + 3) * lanes);
                _MM_TRANSPOSE4_PS (a, b, d, e);
                _mm_storeu_ps (out[0] + i, a);
                _mm_storeu_ps (out[1] + i, b);
                _mm_storeu_ps (out[2] + i, d);
                _mm_storeu_ps (out[3] + i, e);
            }

            for (; i < m; ++i)
                for (int k = 0; k < kLanes; ++k)
                    out[k][i] = xr[i * lanes + k];
        }
    }

    for (int lane = 0; lane < count; ++lane)
        if (MEftFilSvLpGs* filter = filters[lane])
        {
            filter->m_low = state[0][lane];
            filter->m_high = state[1][lane];
            filter->m_band = state[2][lane];
        }
}
