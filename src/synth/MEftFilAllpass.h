#pragma once

#include "synth/MEftBuf.h"

// The reverberator's allpass stage over a delay line: the line takes
// delayed × gain + input and the stage puts out delayed − input.
class MEftFilAllpass : public MEftBuf
{
public:
    MEftFilAllpass() = default;

    void SetGain (float gain) { m_gain = gain; }
    float GetGain() const { return m_gain; }

    void ProcessAdd (const float* const* inputs, float* const* outputs, int n) override;
    void Process (const float* const* inputs, float* const* outputs, int n) override;
    void ProcessInPlaceAdd (float* const* channels, int n) override;
    void ProcessInPlace (float* const* channels, int n) override;

private:
    // One sample through the stage; the two-buffer modes flush denormals.
    float Step (float in, bool flush)
    {
        float delayed = m_pBuffer[m_position];

        if (flush)
            delayed = FlushDenormal (delayed);

        Exchange (delayed * m_gain + in);
        return delayed - in;
    }

    float m_gain = 0.0f;
};
