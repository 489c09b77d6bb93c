#include "synth/MEftTrnLfo.h"

#include <algorithm>
#include <emmintrin.h>

// The accumulator moves with the offset.
void MEftTrnLfo::SetOffset (int offset)
{
    const int delta = offset - m_offset;
    m_offset = offset;
    m_accumulator += static_cast<std::int64_t> (delta) * (std::int64_t { 1 } << m_shift);
}

// A new amplitude; a stopped LFO starts with its delay.
void MEftTrnLfo::Start (int amplitude)
{
    m_base = m_quarterPeriod > 0 ? (static_cast<std::int64_t> (amplitude) << m_shift) / m_quarterPeriod : 0;

    if (m_state != kOff)
        return;

    if (m_base != 0)
    {
        m_state = kDelay;
        m_counter = 0;
        m_current = m_base;
        m_phaseLength = m_quarterPeriod;
        m_accumulator = static_cast<std::int64_t> (m_offset) << m_shift;
    }
}

// A rising first quarter from the exact centre, or off without amplitude.
void MEftTrnLfo::BeginPeriod()
{
    if (m_base == 0)
    {
        m_state = kOff;
        return;
    }

    m_current = m_base;
    m_phaseLength = m_quarterPeriod;
    m_counter = 0;
    m_accumulator = static_cast<std::int64_t> (m_offset) << m_shift;
    m_state = kFirstQuarter;
}

// One sample of the delay or of a quarter, with the state's changes.
int MEftTrnLfo::NextValue()
{
    if (m_state == kDelay)
    {
        m_output = ToSignal (m_accumulator >> m_shift);

        if (m_counter++ == m_delay)
            BeginPeriod();

        return m_output;
    }

    m_accumulator += m_current;
    m_output = ToSignal (m_accumulator >> m_shift);

    if (++m_counter >= m_phaseLength)
        EndPhase();

    return m_output;
}

// The next quarter's or half's direction and length, or a new period.
void MEftTrnLfo::EndPhase()
{
    m_counter = 0;

    if (m_state == kFirstQuarter)
    {
        m_phaseLength *= 2;
        m_current = -m_current;
        m_state = kMiddleHalf;
    }
    else if (m_state == kMiddleHalf)
    {
        m_phaseLength /= 2;
        m_current = -m_current;
        m_state = kLastQuarter;
    }
    else
    {
        BeginPeriod();
    }
}

// Writes (or adds) one 16-bit value k times; the sums saturate as
// ToSignal clamps a sum of two 16-bit values, eight samples at a time.
template <bool Add>
void MEftTrnLfo::HoldValue (std::int16_t* buffer, int k, std::int16_t value)
{
    if (! Add)
    {
        std::fill (buffer, buffer + k, value);
        return;
    }

    int j = 0;
    const __m128i values = _mm_set1_epi16 (value);

    for (; j + 8 <= k; j += 8)
    {
        auto* target = reinterpret_cast<__m128i*> (buffer + j);
        _mm_storeu_si128 (target, _mm_adds_epi16 (_mm_loadu_si128 (target), values));
    }

    for (; j < k; ++j)
        buffer[j] = ToSignal (static_cast<std::int64_t> (buffer[j]) + value);
}

// The delay's samples as one run of its held value, and a quarter's or
// half's samples up to its end as one ramp with the accumulator in a
// local: the values NextValue gives, without its tests on every sample.
template <bool Add>
void MEftTrnLfo::Run (std::int16_t* buffer, int n)
{
    int i = 0;

    while (i < n)
    {
        if (m_state == kOff)
        {
            if (! Add)
                std::fill (buffer + i, buffer + n, ToSignal (m_offset));

            return;
        }

        if (m_state == kDelay)
        {
            // The delay holds one value, NextValue's, until the sample at
            // which the counter reaches the delay; a counter already past
            // it never does.
            const int value = ToSignal (m_accumulator >> m_shift);
            const bool ends = m_counter <= m_delay && m_delay - m_counter < n - i;
            const int k = ends ? m_delay - m_counter + 1 : n - i;

            HoldValue<Add> (buffer + i, k, static_cast<std::int16_t> (value));

            m_output = value;
            m_counter += k;
            i += k;

            if (ends)
                BeginPeriod();

            continue;
        }

        const int k = std::min (std::max (m_phaseLength - m_counter, 1), n - i);
        m_output = RampValues (buffer + i, k, m_accumulator, m_current, m_shift, Add);
        m_counter += k;
        i += k;

        if (m_counter >= m_phaseLength)
            EndPhase();
    }
}

// Adds the values of a running LFO.
void MEftTrnLfo::RenderAdd (std::int16_t* buffer, int n)
{
    Run<true> (buffer, n);
}

// Writes the values, the offset while off.
void MEftTrnLfo::Render (std::int16_t* buffer, int n)
{
    Run<false> (buffer, n);
}
