#include "synth/MEftTrnEg.h"

#include <algorithm>
#include <cstdlib>

// Sets up a linear ramp in fixed point, first sample at its start.
void MEftTrnEg::Ramp (int from, int to, int offset, int samples)
{
    m_offset = offset;
    m_rampStart = from + offset;
    m_rampEnd = to + offset;
    m_remaining = samples;
    m_falling = m_rampEnd < m_rampStart ? 1 : 0;

    if (samples > 0)
    {
        const std::int64_t span = std::llabs (static_cast<std::int64_t> (m_rampEnd) - m_rampStart) << m_shift;
        m_increment = span / samples;

        if (m_falling)
            m_increment = -m_increment;
    }
    else
    {
        m_remaining = 0;
    }

    m_output = ToSignal (m_rampStart);
    m_accumulator = (static_cast<std::int64_t> (m_rampStart) << m_shift) - m_increment;
}

// Stores the shape and starts the first stage that has a length.
void MEftTrnEg::Start (int start, int peak, int offset, int delay, int attack, int hold, int decay, int sustainAmount)
{
    m_peak = peak;
    m_offset = offset;
    m_start = start;
    m_delay = delay;
    m_attack = attack;
    m_hold = hold;
    m_decay = decay;
    m_sustain = peak < start ? sustainAmount + peak : peak - sustainAmount;
    m_output = ToSignal (start + offset);

    if (delay > 0)
        return;

    if (attack > 0)
        Ramp (start, peak, offset, attack);
    else if (hold <= 0)
        BeginDecay();
}

// The decay ramp from the peak to the sustain, when the decay has a length.
void MEftTrnEg::BeginDecay()
{
    if (m_decay > 0)
        Ramp (m_peak, m_sustain, m_offset, m_decay);
}

// Delay, attack, hold, decay, then sustain for the rest of the buffer.
void MEftTrnEg::Render (std::int16_t* buffer, int n)
{
    int i = 0;

    while (i < n && m_delay > 0)
    {
        buffer[i++] = static_cast<std::int16_t> (Hold (m_start + m_offset));

        if (--m_delay == 0)
        {
            if (m_attack > 0)
                Ramp (m_start, m_peak, m_offset, m_attack);
            else if (m_hold <= 0)
                BeginDecay();
        }
    }

    while (i < n && m_attack > 0)
    {
        buffer[i++] = static_cast<std::int16_t> (AttackSample());

        if (--m_attack == 0 && m_hold <= 0)
            BeginDecay();
    }

    while (i < n && m_hold > 0)
    {
        buffer[i++] = static_cast<std::int16_t> (Hold (m_peak + m_offset));

        if (--m_hold == 0)
            BeginDecay();
    }

    if (i < n && m_decay > 0)
    {
        const int steps = std::min (n - i, m_decay);
        StepRamps (buffer + i, steps);
        i += steps;
        m_decay -= steps;
    }

    if (i < n)
        std::fill (buffer + i, buffer + n, static_cast<std::int16_t> (Hold (m_sustain + m_offset)));
}

// The ramp back to the start level; a length of 0 acts as one sample.
void MEftTrnEg::Release (int samples)
{
    if (samples <= 0)
        samples = 1;

    m_releaseLength = samples;
    Ramp (m_output - m_offset, m_start, m_offset, samples);
}

// Runs the release ramp, then holds its last level.
int MEftTrnEg::RenderRelease (std::int16_t* buffer, int n)
{
    if (n < m_releaseLength)
    {
        StepRamps (buffer, n);
        m_releaseLength -= n;
        return 0;
    }

    const int steps = std::max (m_releaseLength, 0);
    StepRamps (buffer, steps);
    std::fill (buffer + steps, buffer + n, static_cast<std::int16_t> (m_output));

    m_releaseLength = 0;
    return 1;
}
