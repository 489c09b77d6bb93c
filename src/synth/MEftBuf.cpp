#include "synth/MEftBuf.h"

#include <algorithm>
#include <cstdint>
#include <new>

// A fresh, silent line with the current delay.
int MEftBuf::Init()
{
    const int result = Allocate (m_capacity);

    if (result != 0)
        return result;

    SetDelayTime (m_delayTime);
    return MEftBase::Init();
}

// The delay in ms stays; its length in samples follows the rate.
int MEftBuf::SetSampleRate (float hertz)
{
    m_sampleRate = hertz;
    SetDelayTime (m_delayTime);
    return 0;
}

// A missing buffer holds nothing either.
bool MEftBuf::IsClear() const
{
    if (m_pBuffer == nullptr)
        return true;

    const float* samples = m_pBuffer.get();
    return std::all_of (samples, samples + m_capacity, [] (float v) { return v == 0.0f; });
}

// Adds the delayed input to the output.
void MEftBuf::ProcessAdd (const float* const* inputs, float* const* outputs, int n)
{
    if (m_pBuffer == nullptr)
        return;

    const float* in = inputs[0];
    float* out = outputs[0];

    for (int i = 0; i < n; ++i)
        out[i] += Exchange (in[i]);
}

// Writes the delayed input to the output. Sample by sample, each sample
// reads the line's place and leaves its input there; so the first length
// samples out are what the line holds, from the position on, the rest are
// the input length samples earlier, and the line keeps the last inputs
// (at most length), ending just before the new position. Copied so, a
// line of one sample (the reverb's pre-delay at 0 ms) costs a copy of the
// block rather than a turn of the loop per sample. Input and output that
// overlap go sample by sample.
void MEftBuf::Process (const float* const* inputs, float* const* outputs, int n)
{
    const float* in = inputs[0];
    float* out = outputs[0];

    if (m_pBuffer == nullptr)
    {
        std::fill (out, out + n, 0.0f);
        return;
    }

    if (n <= 0)
        return;

    const auto address = [] (const float* p) { return reinterpret_cast<std::uintptr_t> (p); };

    if (address (in) < address (out + n) && address (out) < address (in + n))
    {
        for (int i = 0; i < n; ++i)
            out[i] = Exchange (in[i]);

        return;
    }

    float* line = m_pBuffer.get();
    const int held = std::min (n, m_length);

    for (int i = 0, at = m_position; i < held; ++i)
    {
        out[i] = line[at];

        if (++at >= m_length)
            at = 0;
    }

    std::copy (in, in + (n - held), out + held);

    for (int i = n - held, at = static_cast<int> ((m_position + static_cast<std::int64_t> (n - held)) % m_length); i < n; ++i)
    {
        line[at] = in[i];

        if (++at >= m_length)
            at = 0;
    }

    m_position = static_cast<int> ((m_position + static_cast<std::int64_t> (n)) % m_length);
}

// A shorter delay starts again at the buffer's start, as the old position
// may lie beyond the new end.
void MEftBuf::SetDelayTime (float ms)
{
    m_delayTime = ms;
    int length = static_cast<int> (ms * m_sampleRate / 1000.0f);
    length = std::min (std::max (length, 1), m_capacity);

    if (length < m_length || m_position >= length)
        m_position = 0;

    m_length = length;
}

// Reuses a buffer of the same size, else makes a new one.
int MEftBuf::Allocate (int capacity)
{
    if (m_pBuffer == nullptr || capacity != m_capacity)
    {
        m_pBuffer.reset();
        m_capacity = 0;
        m_length = 0;

        if (capacity <= 0)
            return 13;

        m_pBuffer.reset (new (std::nothrow) float[static_cast<size_t> (capacity)]);

        if (m_pBuffer == nullptr)
            return 13;

        m_capacity = capacity;
    }

    std::fill (m_pBuffer.get(), m_pBuffer.get() + m_capacity, 0.0f);
    m_position = 0;
    SetDelayTime (m_delayTime);
    return 0;
}
