#include "synth/MEftFilComb.h"

#include <algorithm>
#include <array>
#include <emmintrin.h>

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

// Each sample is Step's, operation for operation, in the lanes of two
// vector registers: the delayed samples flushed, the damping filters' new
// states flushed, the lines given the fed back states plus the input, and
// each side's sum made in Step's order. The lanes hold the combs as
// { left 1, right 1, left 2, right 2 } and { left 3, right 3, -, - }, so
// the first register's halves added and then the second's low half give
// both sides' sums at once. The states and settings stay in registers for
// the block (held in members, every line store would make the compiler
// read them again, as a float store may alias a float member); a piece
// ends where the first line wraps, so within it every comb reads and
// writes its own run of the line.
void MEftFilComb::StepThreeAndThree (MEftFilComb* const* combs, const float* const* inputs, float* const* outputs, int n)
{
    constexpr int kAll = 6;
    // Lane k of the two registers holds comb kLaneComb[k]; the two unused
    // lanes repeat the last comb's settings and keep a state of 0.
    constexpr std::array<int, 8> kLaneComb { 0, 3, 1, 4, 2, 5, 5, 5 };
    std::array<float*, kAll> lines {};
    std::array<int, kAll> positions {}, lengths {};
    alignas (16) std::array<float, 8> states {}, feedbacks {}, dampings {}, undampeds {};

    for (int k = 0; k < kAll; ++k)
    {
        lines[k] = combs[k]->m_pBuffer.get();
        positions[k] = combs[k]->m_position;
        lengths[k] = combs[k]->m_length;
    }

    for (size_t lane = 0; lane < kLaneComb.size(); ++lane)
    {
        const MEftFilComb& comb = *combs[kLaneComb[lane]];
        states[lane] = lane < kAll ? comb.m_state : 0.0f;
        feedbacks[lane] = comb.m_feedback;
        dampings[lane] = comb.m_damping;
        undampeds[lane] = comb.m_undamped;
    }

    const __m128i exponent = _mm_set1_epi32 (0x7f800000);
    // FlushDenormal on every lane: zero where the exponent bits are all clear.
    const auto flush = [exponent] (__m128 v)
    {
        const __m128i tiny = _mm_cmpeq_epi32 (_mm_and_si128 (_mm_castps_si128 (v), exponent), _mm_setzero_si128());
        return _mm_andnot_ps (_mm_castsi128_ps (tiny), v);
    };

    __m128 stateA = _mm_load_ps (states.data()), stateB = _mm_load_ps (states.data() + 4);
    const __m128 feedbackA = _mm_load_ps (feedbacks.data()), feedbackB = _mm_load_ps (feedbacks.data() + 4);
    const __m128 dampingA = _mm_load_ps (dampings.data()), dampingB = _mm_load_ps (dampings.data() + 4);
    const __m128 undampedA = _mm_load_ps (undampeds.data()), undampedB = _mm_load_ps (undampeds.data() + 4);

    for (int done = 0; done < n;)
    {
        int piece = n - done;

        for (int k = 0; k < kAll; ++k)
            piece = std::min (piece, lengths[k] - positions[k]);

        float* const l1 = lines[0] + positions[0];
        float* const l2 = lines[1] + positions[1];
        float* const l3 = lines[2] + positions[2];
        float* const r1 = lines[3] + positions[3];
        float* const r2 = lines[4] + positions[4];
        float* const r3 = lines[5] + positions[5];
        const float* const left = inputs[0] + done;
        const float* const right = inputs[1] + done;
        float* const outLeft = outputs[0] + done;
        float* const outRight = outputs[1] + done;

        for (int i = 0; i < piece; ++i)
        {
            const __m128 delayedA = flush (_mm_movelh_ps (_mm_unpacklo_ps (_mm_load_ss (l1 + i), _mm_load_ss (r1 + i)),
                                                          _mm_unpacklo_ps (_mm_load_ss (l2 + i), _mm_load_ss (r2 + i))));
            const __m128 delayedB = flush (_mm_unpacklo_ps (_mm_load_ss (l3 + i), _mm_load_ss (r3 + i)));
            stateA = flush (_mm_add_ps (_mm_mul_ps (delayedA, undampedA), _mm_mul_ps (dampingA, stateA)));
            stateB = flush (_mm_add_ps (_mm_mul_ps (delayedB, undampedB), _mm_mul_ps (dampingB, stateB)));

            const __m128 in = _mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i));
            const __m128 fedA = _mm_add_ps (_mm_mul_ps (feedbackA, stateA), _mm_movelh_ps (in, in));
            const __m128 fedB = _mm_add_ps (_mm_mul_ps (feedbackB, stateB), in);
            _mm_store_ss (l1 + i, fedA);
            _mm_store_ss (r1 + i, _mm_shuffle_ps (fedA, fedA, _MM_SHUFFLE (1, 1, 1, 1)));
            _mm_store_ss (l2 + i, _mm_shuffle_ps (fedA, fedA, _MM_SHUFFLE (2, 2, 2, 2)));
            _mm_store_ss (r2 + i, _mm_shuffle_ps (fedA, fedA, _MM_SHUFFLE (3, 3, 3, 3)));
            _mm_store_ss (l3 + i, fedB);
            _mm_store_ss (r3 + i, _mm_shuffle_ps (fedB, fedB, _MM_SHUFFLE (1, 1, 1, 1)));

            const __m128 sums = _mm_add_ps (_mm_add_ps (delayedA, _mm_movehl_ps (delayedA, delayedA)), delayedB);
            _mm_store_ss (outLeft + i, sums);
            _mm_store_ss (outRight + i, _mm_shuffle_ps (sums, sums, _MM_SHUFFLE (1, 1, 1, 1)));
        }

        for (int k = 0; k < kAll; ++k)
        {
            positions[k] += piece;

            if (positions[k] >= lengths[k])
                positions[k] = 0;
        }

        done += piece;
    }

    _mm_store_ps (states.data(), stateA);
    _mm_store_ps (states.data() + 4, stateB);

    for (size_t lane = 0; lane < kAll; ++lane)
    {
        MEftFilComb& comb = *combs[kLaneComb[lane]];
        comb.m_position = positions[static_cast<size_t> (kLaneComb[lane])];
        comb.m_state = states[lane];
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
        StepThreeAndThree (combs, inputs, outputs, n);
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
