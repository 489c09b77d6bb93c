#pragma once

#include "synth/MEftBase.h"

// A Chamberlin state-variable low-pass: f sets the cutoff, q damps the
// resonance (1.0 none, 0.1 strongest). The cutoff in Hz is limited to
// [minimum, maximum] and to a sixth of the rate, where the form stays stable.
class MEftFilSv : public MEftBase
{
public:
    MEftFilSv();

    // Clears the filter's states.
    int Init() override;
    // Keeps the cutoff in Hz; the coefficient follows the rate.
    int SetSampleRate (float hertz) override;
    void ProcessAdd (const float* const* inputs, float* const* outputs, int n) override;
    void Process (const float* const* inputs, float* const* outputs, int n) override;

    void SetCutoff (float hertz);
    // For 0 ≤ r ≤ 1 both the damping and the input gain become r.
    void SetResonance (float r);
    // The range the cutoff is held to, in Hz.
    void SetCutoffLimits (float minimum, float maximum)
    {
        m_minCutoff = minimum;
        m_maxCutoff = maximum;
    }

    float GetCoefficient() const { return m_f; }
    float GetDamping() const { return m_q; }

    // The coefficient f of a cutoff at a rate.
    static float Coefficient (float cutoff, float rate);

protected:
    // One sample through the filter; the low-pass output.
    float Step (float x)
    {
        m_low = m_f * m_band + m_low;
        m_high = x - m_low - m_q * m_band;
        m_band = m_f * m_high + m_band;
        return m_low;
    }

    float m_f = 1.0f;
    float m_q = 1.0f;
    float m_low = 0.0f;
    float m_high = 0.0f;
    float m_band = 0.0f;
    float m_cutoff = 22050.0f;      // Hz
    float m_minCutoff = 0.0f;       // Hz
    float m_maxCutoff = 7350.0f;    // Hz
    float m_gain = 1.0f;
};
