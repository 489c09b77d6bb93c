#pragma once

#include "synth/MEftBuf.h"
#include "synth/TEftSweep.h"

// The reverberator's comb stage: a delay line whose feedback passes a
// one-pole low-pass (damping d: state = delayed × (1 − d) + d × state), so
// high frequencies die away faster. The output is the delayed sample.
class MEftFilComb : public MEftBuf
{
public:
    MEftFilComb() = default;

    // A silent line and filter.
    int Init() override;
    void ProcessAdd (const float* const* inputs, float* const* outputs, int n) override;
    void Process (const float* const* inputs, float* const* outputs, int n) override;

    // The line and the damping filter's state are all zero.
    bool IsClear() const override { return m_state == 0.0f && MEftBuf::IsClear(); }

    // Several groups of parallel combs at once: group g's combs
    // (combs[g * count] to combs[g * count + count - 1]) all take
    // inputs[g], and outputs[g] gets their outputs summed in that order,
    // each sample the same as Process of the first and ProcessAdd of the
    // others. Each comb's filter waits on its own last step; stepping the
    // combs side by side lets the processor work on all of them at once.
    // Every comb must have its line. A sweep, when given, is stepped n
    // times beside the combs (see TEftSweep).
    static void ProcessSummed (MEftFilComb* const* combs, int count, const float* const* inputs, float* const* outputs,
                               int groups, int n, TEftSweep* sweep = nullptr);

    void SetFeedback (float feedback) { m_feedback = feedback; }
    void SetDamping (float damping)
    {
        m_damping = damping;
        m_undamped = 1.0f - damping;
    }

private:
    // ProcessSummed for two groups of three combs (the reverberator's two
    // sides): the six combs in the lanes of vector registers for the
    // block, which is cut where any line wraps, so the samples between
    // need no wrap test. With kSweep the sweep takes its step after each
    // sample's.
    template <bool kSweep>
    static void StepThreeAndThree (MEftFilComb* const* combs, const float* const* inputs, float* const* outputs, int n,
                                   TEftSweep* sweep);

    // One sample through the comb.
    float Step (float in)
    {
        const float delayed = FlushDenormal (m_pBuffer[m_position]);
        m_state = FlushDenormal (delayed * m_undamped + m_damping * m_state);
        Exchange (m_feedback * m_state + in);
        return delayed;
    }

    float m_feedback = 0.0f;
    float m_state = 0.0f;
    float m_damping = 0.0f;
    float m_undamped = 1.0f;
};
