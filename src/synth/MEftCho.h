#pragma once

#include "synth/MEftBase.h"
#include "synth/TEftSweep.h"

#include <array>

// The synthesizer's fixed stereo chorus from one input: two 4096-sample
// rings read about 15 ms behind the write position, swept ± 1.5 ms at 1 Hz
// by a coupled-form sine oscillator; the right ring is read half an LFO
// period (modulo the ring) further on. Only ProcessAdd sounds.
class MEftCho : public MEftBase
{
public:
    static constexpr int kRingSize = 4096;
    static constexpr int kRingMask = kRingSize - 1;

    MEftCho() : MEftBase (1, 2) {}

    // Silent rings and the fixed feedback.
    int Init() override;
    // Installs the fixed delay, rate and depth for the rate.
    int SetSampleRate (float hertz) override;
    void ProcessAdd (const float* const* inputs, float* const* outputs, int n) override;
    void Process (const float* const*, float* const*, int) override {}
    // True when both rings hold only zeros: with a silent input it then
    // adds nothing and writes zeros.
    bool IsClear() const;
    // Moves the sweep and the positions on by n samples as ProcessAdd would
    // with a silent input, without reading or writing the rings: on clear
    // rings the same as processing them, and far cheaper.
    void Skip (int n);
    // The sweep as it stands, for a skip whose steps are taken elsewhere.
    TEftSweep GetSweep() const { return { m_lfoA, m_lfoB, m_lfoCoefficient }; }
    // Skip (n) with the sweep given n steps on by the caller (from
    // GetSweep, its steps taken in order): the positions move on by n.
    void SkipStepped (const TEftSweep& stepped, int n);

    void SetRate (float hertz);
    void SetDepth (float ms);
    void SetDelayTime (float ms);
    void SetFeedback (float feedback) { m_feedback = feedback; }

    int GetDelaySamples() const { return m_delaySamples; }
    int GetReadPosition() const { return m_readPosition; }
    int GetWritePosition() const { return m_writePosition; }
    int GetLfoPeriod() const { return m_lfoPeriod; }
    float GetFeedback() const { return m_feedback; }

    // The feedback that Init installs (the float with bits 0x3D7A046B).
    static float DefaultFeedback();

private:
    std::array<float, kRingSize> m_left {};
    std::array<float, kRingSize> m_right {};
    int m_writePosition = 0;
    int m_readPosition = 0;
    float m_delayTime = 0.0f;   // ms
    int m_delaySamples = 0;
    float m_lfoRate = 1.0f;     // Hz
    int m_lfoPeriod = 0;        // samples
    float m_depth = 0.0f;       // ms
    float m_feedback = 0.0f;
    float m_lfoCoefficient = 0.0f;
    float m_lfoA = 0.0f;
    float m_lfoB = 0.0f;        // the sweep, in samples
};
