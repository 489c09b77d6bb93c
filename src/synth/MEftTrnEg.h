#pragma once

#include "synth/MEftTrn.h"

// An envelope of delay, attack, hold, decay and sustain, and a release at
// note-off. Levels are given without the offset; stage lengths in samples.
// Render writes n 16-bit values, running from stage to stage.
class MEftTrnEg : public MEftTrn
{
public:
    MEftTrnEg() = default;

    virtual void Render (std::int16_t* buffer, int n);
    // Renders the release; 1 once it is complete (the rest of the buffer
    // holds the last level), else 0.
    virtual int RenderRelease (std::int16_t* buffer, int n);

    // A ramp from a to b (offset c added) over d samples; the first sample
    // rendered is exactly a + c.
    void Ramp (int from, int to, int offset, int samples);
    // Starts the envelope; the sustain lies h below the peak (above it when
    // the envelope falls, as attenuations do).
    void Start (int start, int peak, int offset, int delay, int attack, int hold, int decay, int sustainAmount);
    // Returns from the current level to the start level over d samples.
    void Release (int samples);
    // A release length for a release ramp the voice starts itself.
    void SetReleaseLength (int samples) { m_releaseLength = samples; }

    int GetSustain() const { return m_sustain; }
    int GetStart() const { return m_start; }
    int GetPeak() const { return m_peak; }
    // Whether every stage before the sustain has run.
    bool InSustain() const { return m_delay <= 0 && m_attack <= 0 && m_hold <= 0 && m_decay <= 0; }

protected:
    // One attack sample; the volume envelope reads its table instead.
    virtual int AttackSample() { return StepRamp(); }
    // Writes a level, which becomes the current output.
    int Hold (int level)
    {
        m_output = ToSignal (level);
        return m_output;
    }
    // Starts the decay when there is one.
    void BeginDecay();

    int m_delay = 0, m_attack = 0, m_hold = 0, m_decay = 0, m_releaseLength = 0;   // samples
    int m_sustain = 0, m_start = 0, m_peak = 0;
};
