#pragma once

#include "synth/MEftTrn.h"

// A triangle LFO with a start delay: after delay + 1 samples at its offset
// it rises from the centre to about offset + A, falls to about offset − A
// and returns, once per four quarter periods. Quarter period and delay are
// set in samples before Start.
class MEftTrnLfo : public MEftTrn
{
public:
    enum TState
    {
        kOff, kDelay, kFirstQuarter, kMiddleHalf, kLastQuarter
    };

    MEftTrnLfo() = default;

    void SetOffset (int offset) override;
    // Adds the LFO's values (nothing while it is off).
    virtual void RenderAdd (std::int16_t* buffer, int n);
    // Writes the LFO's values (the offset while it is off).
    virtual void Render (std::int16_t* buffer, int n);

    // Starts with amplitude A, or only changes the amplitude of a running LFO
    // from its next period.
    void Start (int amplitude);
    void SetQuarterPeriod (int samples) { m_quarterPeriod = samples; }
    void SetDelay (int samples) { m_delay = samples; }
    // Off, with counters, accumulator and offset at 0.
    void Reset()
    {
        m_state = kOff;
        m_counter = 0;
        m_phaseLength = 0;
        m_accumulator = 0;
        m_offset = 0;
        m_output = 0;
    }

    int GetState() const { return m_state; }
    bool IsRunning() const { return m_state != kOff; }

private:
    // The next value, moving the state on.
    int NextValue();
    // Back to the centre, rising, for a new period.
    void BeginPeriod();
    // The change of state at the end of a quarter or the half.
    void EndPhase();
    // Writes (or adds) n values.
    template <bool Add>
    void Run (std::int16_t* buffer, int n);
    // Writes (or adds) one value k times, the delay's held value.
    template <bool Add>
    static void HoldValue (std::int16_t* buffer, int k, std::int16_t value);

    int m_state = kOff;
    int m_counter = 0;
    int m_phaseLength = 0;
    int m_quarterPeriod = 0;        // samples
    int m_delay = 0;                // samples
    std::int64_t m_current = 0;     // increment of the current phase
    std::int64_t m_base = 0;        // increment of a rising quarter
};
