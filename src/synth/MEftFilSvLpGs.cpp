#include "synth/MEftFilSvLpGs.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Damping for every resonance index: 1.0 at 0 down to 0.1 at 127.
    const std::array<float, MEftFilSvLpGs::kGsQRange>& ResonanceTable()
    {
        static const std::array<float, MEftFilSvLpGs::kGsQRange> table = []
        {
            std::array<float, MEftFilSvLpGs::kGsQRange> values {};
            for (int i = 0; i < MEftFilSvLpGs::kGsQRange; ++i)
                values[static_cast<size_t> (i)] = static_cast<float> (127 - i) * 0.9f / 127.0f + 0.1f;
            return values;
        }();
        return table;
    }
}

// The frequency of a cutoff index.
float MEftFilSvLpGs::GsCutoffTable2Freq (int index)
{
    return static_cast<float> (std::pow (10.0, 1.0 + kGsCutoffCoef * index / 127.0));
}

// The damping of a resonance index, limited to 0..127.
float MEftFilSvLpGs::ResonanceDamping (int index)
{
    return ResonanceTable()[static_cast<size_t> (std::clamp (index, 0, kGsQRange - 1))];
}

// No track, silent states.
int MEftFilSvLpGs::Init()
{
    m_pCutoffTrack = nullptr;
    return MEftFilSv::Init();
}

// A new rate rebuilds the coefficients; the indexes are taken again.
int MEftFilSvLpGs::SetSampleRate (float hertz)
{
    m_sampleRate = hertz;

    if (hertz != m_tableRate)
    {
        for (int i = 0; i < kGsCutoffRange; ++i)
        {
            const float fc = std::clamp (GsCutoffTable2Freq (i), m_minCutoff, std::max (m_minCutoff, m_maxCutoff));
            m_cutoffTable[static_cast<size_t> (i)] = Coefficient (fc, hertz);
        }

        m_tableRate = hertz;
    }

    const int cutoff = m_cutoffIndex;
    const int resonance = m_resonanceIndex;
    m_cutoffIndex = -1;
    m_resonanceIndex = -1;

    if (cutoff != -1)
        SetCutoffIndex (cutoff);

    if (resonance != -1)
        SetResonanceIndex (resonance);

    return 0;
}

// The coefficient of an index limited to 0..127.
void MEftFilSvLpGs::SetCutoffIndex (int index)
{
    if (index == m_cutoffIndex)
        return;

    m_cutoffIndex = std::clamp (index, 0, kGsCutoffRange - 1);
    m_f = m_cutoffTable[static_cast<size_t> (m_cutoffIndex)];
}

// The damping of an index limited to 0..127.
void MEftFilSvLpGs::SetResonanceIndex (int index)
{
    if (index == m_resonanceIndex)
        return;

    m_resonanceIndex = std::clamp (index, 0, kGsQRange - 1);
    m_q = ResonanceTable()[static_cast<size_t> (m_resonanceIndex)];
}

// Adds the filtered input, with the input gain.
void MEftFilSvLpGs::ProcessAdd (const float* const* inputs, float* const* outputs, int n)
{
    for (int i = 0; i < n; ++i)
    {
        FollowTrack (i);
        outputs[0][i] += Step (inputs[0][i] * m_gain);
    }
}

// Writes the filtered input; input and output may be the same buffer.
void MEftFilSvLpGs::Process (const float* const* inputs, float* const* outputs, int n)
{
    for (int i = 0; i < n; ++i)
    {
        FollowTrack (i);
        outputs[0][i] = Step (inputs[0][i]);
    }
}

// Adds the filtered samples to themselves.
void MEftFilSvLpGs::ProcessInPlaceAdd (float* const* channels, int n)
{
    for (int i = 0; i < n; ++i)
    {
        FollowTrack (i);
        channels[0][i] += Step (channels[0][i]);
    }
}

// Replaces the samples by the filtered ones.
void MEftFilSvLpGs::ProcessInPlace (float* const* channels, int n)
{
    for (int i = 0; i < n; ++i)
    {
        FollowTrack (i);
        channels[0][i] = Step (channels[0][i]);
    }
}
