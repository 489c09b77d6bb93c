#include "synth/MEftFilComb.h"

#include <algorithm>
#include <array>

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

// Each sample is Step's, operation for operation: the delayed sample
// flushed, the damping filter's new state flushed, the line given the fed
// back state plus the input. Held in members, every line store would make
// the compiler read the states and settings again (a float store may
// alias a float member); in locals the six combs' independent filters
// keep the processor busy side by side. A piece ends where the first line
// wraps, so within it every comb reads and writes its own run of the line.
template <int Count, int Groups>
void MEftFilComb::StepTogether (MEftFilComb* const* combs, const float* const* inputs, float* const* outputs, int n)
{
    constexpr int kAll = Count * Groups;
    std::array<float*, kAll> lines {};
    std::array<int, kAll> positions {}, lengths {};
    std::array<float, kAll> states {}, feedbacks {}, dampings {}, undampeds {};

    for (int k = 0; k < kAll; ++k)
    {
        const MEftFilComb& comb = *combs[k];
        lines[k] = comb.m_pBuffer.get();
        positions[k] = comb.m_position;
        lengths[k] = comb.m_length;
        states[k] = comb.m_state;
        feedbacks[k] = comb.m_feedback;
        dampings[k] = comb.m_damping;
        undampeds[k] = comb.m_undamped;
    }

    for (int done = 0; done < n;)
    {
        int piece = n - done;
        std::array<float*, kAll> runs {};

        for (int k = 0; k < kAll; ++k)
        {
            piece = std::min (piece, lengths[k] - positions[k]);
            runs[k] = lines[k] + positions[k];
        }

        for (int i = 0; i < piece; ++i)
        {
            for (int g = 0; g < Groups; ++g)
            {
                const float in = inputs[g][done + i];
                float sum = 0.0f;

                for (int c = 0; c < Count; ++c)
                {
                    const int k = g * Count + c;
                    const float delayed = FlushDenormal (runs[k][i]);
                    states[k] = FlushDenormal (delayed * undampeds[k] + dampings[k] * states[k]);
                    runs[k][i] = feedbacks[k] * states[k] + in;
                    sum = c == 0 ? delayed : sum + delayed;
                }

                outputs[g][done + i] = sum;
            }
        }

        for (int k = 0; k < kAll; ++k)
        {
            positions[k] += piece;

            if (positions[k] >= lengths[k])
                positions[k] = 0;
        }

        done += piece;
    }

    for (int k = 0; k < kAll; ++k)
    {
        combs[k]->m_position = positions[k];
        combs[k]->m_state = states[k];
    }
}

// The reverberator's shape (two sides of three combs) takes the fast way;
// any other goes sample by sample, every group's combs in order. Both make
// the sums in the order Process and ProcessAdd make them.
void MEftFilComb::ProcessSummed (MEftFilComb* const* combs, int count, const float* const* inputs,
                                 float* const* outputs, int groups, int n)
{
    if (count == 3 && groups == 2)
    {
        StepTogether<3, 2> (combs, inputs, outputs, n);
        return;
    }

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
