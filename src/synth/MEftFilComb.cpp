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
template <bool kSweep>
void MEftFilComb::StepThreeAndThree (MEftFilComb* const* combs, const float* const* inputs, float* const* outputs, int n,
                                     TEftSweep* sweep)
{
    constexpr int kAll = 6;
    // Lane k of the two registers holds comb kLaneComb[k]; the two spare
    // lanes repeat the last comb's settings, run on whatever the transposes
    // leave there and are never stored.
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

    // The sweep in a local, as the states.
    TEftSweep swept = kSweep ? *sweep : TEftSweep {};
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

        // Four samples at a time: each line's four delayed samples come in
        // with one load and are flushed and summed there, side by side per
        // sample, and are turned into the comb lanes (and the fed back
        // samples back into lines) by transposes; every lane still takes
        // its samples' steps one after the other. The reads come before
        // the stores of the same four places, as in Step.
        int i = 0;

        for (; i + 4 <= piece; i += 4)
        {
            const __m128 dl1 = flush (_mm_loadu_ps (l1 + i));
            const __m128 dr1 = flush (_mm_loadu_ps (r1 + i));
            const __m128 dl2 = flush (_mm_loadu_ps (l2 + i));
            const __m128 dr2 = flush (_mm_loadu_ps (r2 + i));
            const __m128 dl3 = flush (_mm_loadu_ps (l3 + i));
            const __m128 dr3 = flush (_mm_loadu_ps (r3 + i));
            _mm_storeu_ps (outLeft + i, _mm_add_ps (_mm_add_ps (dl1, dl2), dl3));
            _mm_storeu_ps (outRight + i, _mm_add_ps (_mm_add_ps (dr1, dr2), dr3));

            // { l1, r1, l2, r2 } of each of the four samples.
            const __m128 t0 = _mm_unpacklo_ps (dl1, dr1), t1 = _mm_unpackhi_ps (dl1, dr1);
            const __m128 t2 = _mm_unpacklo_ps (dl2, dr2), t3 = _mm_unpackhi_ps (dl2, dr2);
            const __m128 delayedA[] { _mm_movelh_ps (t0, t2), _mm_movehl_ps (t2, t0),
                                      _mm_movelh_ps (t1, t3), _mm_movehl_ps (t3, t1) };
            // { l3, r3, -, - } of each sample.
            const __m128 t4 = _mm_unpacklo_ps (dl3, dr3), t5 = _mm_unpackhi_ps (dl3, dr3);
            const __m128 delayedB[] { t4, _mm_movehl_ps (t4, t4), t5, _mm_movehl_ps (t5, t5) };
            // { left, right, left, right } of each sample.
            const __m128 in01 = _mm_unpacklo_ps (_mm_loadu_ps (left + i), _mm_loadu_ps (right + i));
            const __m128 in23 = _mm_unpackhi_ps (_mm_loadu_ps (left + i), _mm_loadu_ps (right + i));
            const __m128 ins[] { _mm_movelh_ps (in01, in01), _mm_movehl_ps (in01, in01),
                                 _mm_movelh_ps (in23, in23), _mm_movehl_ps (in23, in23) };
            __m128 fedA[4], fedB[4];

            for (size_t k = 0; k < 4; ++k)
            {
                stateA = flush (_mm_add_ps (_mm_mul_ps (delayedA[k], undampedA), _mm_mul_ps (dampingA, stateA)));
                stateB = flush (_mm_add_ps (_mm_mul_ps (delayedB[k], undampedB), _mm_mul_ps (dampingB, stateB)));
                fedA[k] = _mm_add_ps (_mm_mul_ps (feedbackA, stateA), ins[k]);
                fedB[k] = _mm_add_ps (_mm_mul_ps (feedbackB, stateB), ins[k]);

                if constexpr (kSweep)
                    swept.Step();
            }

            // Back to each line's four samples.
            const __m128 u0 = _mm_unpacklo_ps (fedA[0], fedA[1]), u1 = _mm_unpackhi_ps (fedA[0], fedA[1]);
            const __m128 u2 = _mm_unpacklo_ps (fedA[2], fedA[3]), u3 = _mm_unpackhi_ps (fedA[2], fedA[3]);
            _mm_storeu_ps (l1 + i, _mm_movelh_ps (u0, u2));
            _mm_storeu_ps (r1 + i, _mm_movehl_ps (u2, u0));
            _mm_storeu_ps (l2 + i, _mm_movelh_ps (u1, u3));
            _mm_storeu_ps (r2 + i, _mm_movehl_ps (u3, u1));
            const __m128 v01 = _mm_movelh_ps (fedB[0], fedB[1]), v23 = _mm_movelh_ps (fedB[2], fedB[3]);
            _mm_storeu_ps (l3 + i, _mm_shuffle_ps (v01, v23, _MM_SHUFFLE (2, 0, 2, 0)));
            _mm_storeu_ps (r3 + i, _mm_shuffle_ps (v01, v23, _MM_SHUFFLE (3, 1, 3, 1)));
        }

        for (; i < piece; ++i)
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

            if constexpr (kSweep)
                swept.Step();
        }

        for (int k = 0; k < kAll; ++k)
        {
            positions[k] += piece;

            if (positions[k] >= lengths[k])
                positions[k] = 0;
        }

        done += piece;
    }

    if constexpr (kSweep)
        *sweep = swept;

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
// any other goes sample by sample, every group's combs in order, with a
// sweep's steps taken before them. Both make the sums in the order Process
// and ProcessAdd make them.
void MEftFilComb::ProcessSummed (MEftFilComb* const* combs, int count, const float* const* inputs,
                                 float* const* outputs, int groups, int n, TEftSweep* sweep)
{
    if (count == 3 && groups == 2)
    {
        if (sweep != nullptr)
            StepThreeAndThree<true> (combs, inputs, outputs, n, sweep);
        else
            StepThreeAndThree<false> (combs, inputs, outputs, n, nullptr);

        return;
    }

    if (sweep != nullptr)
        sweep->Run (n);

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
