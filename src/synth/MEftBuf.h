#pragma once

#include "synth/MEftBase.h"

#include <memory>

// A circular delay line: each sample in comes out length samples later.
// The active part of the buffer is its first length samples; the delay is
// set in ms and follows the sample rate, limited to the capacity.
class MEftBuf : public MEftBase
{
public:
    MEftBuf() = default;

    // Allocates the capacity (again), zeroes the line and starts at its start.
    int Init() override;
    // Keeps the delay time in ms; the length follows the new rate.
    int SetSampleRate (float hertz) override;
    void ProcessAdd (const float* const* inputs, float* const* outputs, int n) override;
    void Process (const float* const* inputs, float* const* outputs, int n) override;
    // Length = ms × rate / 1000, at least 1, at most the capacity.
    virtual void SetDelayTime (float ms);

    // A zeroed buffer of capacity samples; 13 when refused (no buffer then).
    int Allocate (int capacity);

    // True when every sample of the buffer, its whole capacity, is zero:
    // the line then puts out only what comes in, wherever its position is.
    virtual bool IsClear() const;

    int GetLength() const { return m_length; }
    int GetCapacity() const { return m_capacity; }
    int GetPosition() const { return m_position; }
    float GetDelayTime() const { return m_delayTime; }

protected:
    // The delayed sample at the position, replaced by in; the position moves on.
    float Exchange (float in)
    {
        const float out = m_pBuffer[m_position];
        m_pBuffer[m_position] = in;

        if (++m_position >= m_length)
            m_position = 0;

        return out;
    }

    std::unique_ptr<float[]> m_pBuffer;
    int m_position = 0;         // next sample to read and overwrite
    float m_delayTime = 0.0f;   // ms
    int m_length = 0;           // samples
    int m_capacity = 0;         // samples
};
