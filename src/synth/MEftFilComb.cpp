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

// Sample by sample, every group's combs in order; the sums are made in the
// order Process and ProcessAdd make them.
void MEftFilComb::ProcessSummed (MEftFilComb* const* combs, int count, const float* const* inputs,
                                 float* const* outputs, int groups, int n)
{
    for (int i = 0; i < n; ++i)
    {
        for (int g = 0; g < groups; ++g)
        {
            MEftFilComb* const* group = combs + g * count;
            const float in = inputs[g][i];
            float sum = group[0]->Step (in);

            for (int k = 1; k < count; ++k)
                sum += group[k]->Step (in);

            outputs[g][i] = sum;
        }
    }
}
