#include "synth/MEftFilComb.h"

// Clears the filter state and the line.
int MEftFilComb::Init()
{
    m_state = 0.0f;
    return MEftBuf::Init();
}

// Adds the comb's output.
void MEftFilComb::ProcessAdd (const float* const* inputs, float* const* outputs, int n)
{
    if (m_pBuffer == nullptr)
        return;

    for (int i = 0; i < n; ++i)
        outputs[0][i] += Step (inputs[0][i]);
}

// Writes the comb's output.
void MEftFilComb::Process (const float* const* inputs, float* const* outputs, int n)
{
    if (m_pBuffer == nullptr)
        return;

    for (int i = 0; i < n; ++i)
        outputs[0][i] = Step (inputs[0][i]);
}
