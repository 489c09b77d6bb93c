#include "synth/MEftTrnLfo.h"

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

    return m_output;
}

// Adds the values of a running LFO.
void MEftTrnLfo::RenderAdd (std::int16_t* buffer, int n)
{
    if (m_state == kOff)
        return;

    for (int i = 0; i < n && m_state != kOff; ++i)
        buffer[i] = ToSignal (static_cast<std::int64_t> (buffer[i]) + NextValue());
}

// Writes the values, the offset while off.
void MEftTrnLfo::Render (std::int16_t* buffer, int n)
{
    for (int i = 0; i < n; ++i)
        buffer[i] = ToSignal (m_state == kOff ? m_offset : NextValue());
}
