#include "synth/MEftFilSv.h"

#include <algorithm>
#include <cmath>

// The coefficient for 7350 Hz at 44100 Hz: exactly 1.
MEftFilSv::MEftFilSv() : m_f (Coefficient (std::min (44100.0f / 6.0f, 7350.0f), 44100.0f))
{
}

// f = 2 sin(π fc / rate), with fc at most a sixth of the rate.
float MEftFilSv::Coefficient (float cutoff, float rate)
{
    return static_cast<float> (2.0 * std::sin (M_PI * std::min (cutoff, rate / 6.0f) / rate));
}

// Silent states, then the rate and size.
int MEftFilSv::Init()
{
    m_low = 0.0f;
    m_high = 0.0f;
    m_band = 0.0f;
    return MEftBase::Init();
}

// The stored cutoff at the new rate.
int MEftFilSv::SetSampleRate (float hertz)
{
    m_sampleRate = hertz;
    SetCutoff (m_cutoff);
    return 0;
}

// Limits the cutoff and takes its coefficient.
void MEftFilSv::SetCutoff (float hertz)
{
    m_cutoff = hertz;
    m_f = Coefficient (std::clamp (hertz, m_minCutoff, std::max (m_minCutoff, m_maxCutoff)), m_sampleRate);
}

// Damping and input gain from one value in 0..1.
void MEftFilSv::SetResonance (float r)
{
    if (r < 0.0f || r > 1.0f)
        return;

    m_q = r;
    m_gain = r;
}

// Adds the filtered input.
void MEftFilSv::ProcessAdd (const float* const* inputs, float* const* outputs, int n)
{
    for (int i = 0; i < n; ++i)
        outputs[0][i] += Step (inputs[0][i] * m_gain);
}

// Writes the filtered input.
void MEftFilSv::Process (const float* const* inputs, float* const* outputs, int n)
{
    for (int i = 0; i < n; ++i)
        outputs[0][i] = Step (inputs[0][i] * m_gain);
}
