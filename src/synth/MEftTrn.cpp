#include "synth/MEftTrn.h"

#include <emmintrin.h>
#include <limits>

// The ramp's ends and the accumulator move with the offset.
void MEftTrn::SetOffset (int offset)
{
    const int delta = offset - m_offset;
    m_offset = offset;
    m_rampStart += delta;
    m_rampEnd += delta;
    m_accumulator += static_cast<std::int64_t> (delta) * (std::int64_t { 1 } << m_shift);
}

// A run whose accumulator stays within 32 bits from its first sample to
// its last is made eight samples at a time in vector registers: the same
// shift, and the packing to 16 bits saturates as ToSignal clamps (and the
// saturating add as ToSignal clamps a sum of two 16-bit values).
int MEftTrn::RampValues (std::int16_t* out, int count, std::int64_t& accumulator, std::int64_t increment, int shift, bool add)
{
    int i = 0;

    const auto fits = [] (std::int64_t value)
    {
        return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
    };

    if (count >= 8 && shift >= 0 && shift < 32 && fits (increment * 8) && fits (accumulator)
        && fits (accumulator + increment * count))
    {
        const auto step = static_cast<std::int32_t> (increment);
        const auto first = static_cast<std::int32_t> (accumulator);
        __m128i values = _mm_set_epi32 (first + 4 * step, first + 3 * step, first + 2 * step, first + step);
        const __m128i four = _mm_set1_epi32 (4 * step);
        const __m128i bits = _mm_cvtsi32_si128 (shift);

        for (; i + 8 <= count; i += 8)
        {
            const __m128i low = _mm_sra_epi32 (values, bits);
            values = _mm_add_epi32 (values, four);
            const __m128i high = _mm_sra_epi32 (values, bits);
            values = _mm_add_epi32 (values, four);
            __m128i packed = _mm_packs_epi32 (low, high);
            auto* target = reinterpret_cast<__m128i*> (out + i);

            if (add)
                packed = _mm_adds_epi16 (_mm_loadu_si128 (target), packed);

            _mm_storeu_si128 (target, packed);
        }

        accumulator += increment * i;
    }

    for (; i < count; ++i)
    {
        accumulator += increment;
        const int value = ToSignal (accumulator >> shift);
        out[i] = add ? ToSignal (static_cast<std::int64_t> (out[i]) + value) : static_cast<std::int16_t> (value);
    }

    return ToSignal (accumulator >> shift);
}

// The ramp's next samples, the accumulator in a local for the run.
void MEftTrn::StepRamps (std::int16_t* buffer, int count)
{
    if (count <= 0)
        return;

    m_output = RampValues (buffer, count, m_accumulator, m_increment, m_shift, false);
    if (m_remaining > 0)
        m_remaining = std::max (m_remaining - count, 0);
}
