#include "synth/MEftFilAllpass.h"

#include <algorithm>

// Adds the stage's output to the output channel.
void MEftFilAllpass::ProcessAdd (const float* const* inputs, float* const* outputs, int n)
{
    if (m_pBuffer == nullptr)
        return;

    for (int i = 0; i < n; ++i)
        outputs[0][i] += Step (inputs[0][i], true);
}

// Writes the stage's output to the output channel.
void MEftFilAllpass::Process (const float* const* inputs, float* const* outputs, int n)
{
    if (m_pBuffer == nullptr)
        return;

    for (int i = 0; i < n; ++i)
        outputs[0][i] = Step (inputs[0][i], true);
}

// Adds the stage's output to the samples it reads.
void MEftFilAllpass::ProcessInPlaceAdd (float* const* channels, int n)
{
    if (m_pBuffer == nullptr)
        return;

    for (int i = 0; i < n; ++i)
        channels[0][i] += Step (channels[0][i], false);
}

// Replaces the samples by the stage's output. Step's operations, in runs
// that end where the line wraps: within a run each sample reads and writes
// a place of the line of its own, so the compiler makes several samples at
// once in vector registers (a line shorter than the block is read again
// in the next run, after this one has written it, as sample by sample).
void MEftFilAllpass::ProcessInPlace (float* const* channels, int n)
{
    if (m_pBuffer == nullptr)
        return;

    const float gain = m_gain;

    for (int done = 0; done < n;)
    {
        const int piece = std::min (n - done, m_length - m_position);
        float* __restrict line = m_pBuffer.get() + m_position;
        float* __restrict samples = channels[0] + done;

        for (int i = 0; i < piece; ++i)
        {
            const float delayed = line[i];
            const float in = samples[i];
            line[i] = delayed * gain + in;
            samples[i] = delayed - in;
        }

        m_position += piece;

        if (m_position >= m_length)
            m_position = 0;

        done += piece;
    }
}
