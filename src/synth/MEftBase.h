#pragma once

#include <cstdint>
#include <cstring>

// The interface of every synthesizer signal block: a sample rate, a block
// size and four ways of processing a block of 32-bit float samples. Process
// overwrites the outputs, ProcessAdd adds to them; the in-place modes take
// one set of channels as input and output, replacing or adding. Channel
// arguments are arrays of channel pointers; n is a sample count.
class MEftBase
{
public:
    MEftBase (int inputCount = 1, int outputCount = 1) : m_inputCount (inputCount), m_outputCount (outputCount) {}
    virtual ~MEftBase() = default;

    MEftBase (const MEftBase&) = delete;
    MEftBase& operator= (const MEftBase&) = delete;

    // Applies the current rate and block size; 0 or the failing status.
    virtual int Init();
    virtual int SetSampleRate (float hertz);
    virtual int SetBlockSize (int samples);
    virtual void ProcessAdd (const float* const* inputs, float* const* outputs, int n);
    virtual void Process (const float* const* inputs, float* const* outputs, int n);
    virtual void ProcessInPlaceAdd (float* const* channels, int n);
    virtual void ProcessInPlace (float* const* channels, int n);
    virtual void Complete() {}
    virtual void SetInputCount (int count) { m_inputCount = count; }
    virtual void SetOutputCount (int count) { m_outputCount = count; }
    virtual void Prepare() {}

    float GetSampleRate() const { return m_sampleRate; }
    int GetBlockSize() const { return m_blockSize; }

    // 0 for a denormal value, which would slow the arithmetic of a decaying
    // tail. Zero and denormal values both have all exponent bits clear.
    // Inline: the reverb's combs call it twice per sample each.
    static float FlushDenormal (float value)
    {
        std::uint32_t bits = 0;
        std::memcpy (&bits, &value, sizeof bits);
        return (bits & 0x7f800000u) == 0 ? 0.0f : value;
    }

protected:
    float m_sampleRate = 44100.0f;  // Hz
    int m_blockSize = 1024;         // samples
    int m_inputCount = 1;
    int m_outputCount = 1;
};
