#include "synth/MEftFilAllpass.h"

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

// Replaces the samples by the stage's output.
void MEftFilAllpass::ProcessInPlace (float* const* channels, int n)
{
    if (m_pBuffer == nullptr)
        return;

    for (int i = 0; i < n; ++i)
        channels[0][i] = Step (channels[0][i], false);
}
