#pragma once

#include "synth/MEftFilSv.h"

#include <array>
#include <cstdint>

// The voices' low-pass, set by GS-style indexes: cutoff index 0..127 on a
// logarithmic scale from 10 Hz to 18077.69 Hz (held to the filter's limits),
// resonance index 0..127 from damping 1.0 to 0.1. A cutoff-index track
// (int16 per sample, not owned) may move the cutoff sample by sample. The
// coefficient table is the filter's own, built for its limits and rate.
class MEftFilSvLpGs : public MEftFilSv
{
public:
    static constexpr int kGsCutoffRange = 128;
    static constexpr int kGsQRange = 128;
    static constexpr float kGsCutoffCoef = 3.257143f;

    MEftFilSvLpGs() = default;

    // Drops the track and clears the states.
    int Init() override;
    // Rebuilds the table for a new rate and re-applies both indexes.
    int SetSampleRate (float hertz) override;
    void ProcessAdd (const float* const* inputs, float* const* outputs, int n) override;
    void Process (const float* const* inputs, float* const* outputs, int n) override;
    void ProcessInPlaceAdd (float* const* channels, int n) override;
    void ProcessInPlace (float* const* channels, int n) override;

    void SetCutoffIndex (int index);
    void SetResonanceIndex (int index);
    void SetCutoffTrack (const std::int16_t* track) { m_pCutoffTrack = track; }

    int GetCutoffIndex() const { return m_cutoffIndex; }
    int GetResonanceIndex() const { return m_resonanceIndex; }

    // The filters in the lanes of one vector register, and the most filters
    // ProcessSideBySide takes at once (four registers).
    static constexpr int kLanes = 4;
    static constexpr int kSideBySide = 16;

    // Process (in place, without the input gain) of up to kSideBySide
    // filters over their own signals at once, one in each lane of the
    // vector registers: each filter does the same operations in the same
    // order as alone, so the samples are the same; the lanes only run side
    // by side, and the registers' steps interleave, so that one register's
    // step does not wait for its own last one. A null filter is passed over.
    static void ProcessSideBySide (MEftFilSvLpGs* const* filters, float* const* signals, int count, int n);

    // The cutoff in Hz of a GS index: 10^(1 + 3.257143 × i / 127).
    static float GsCutoffTable2Freq (int index);
    // The damping of a resonance index.
    static float ResonanceDamping (int index);

private:
    // The filter over n samples, following the track; Add adds the output
    // to what is there, Gain takes the input gain first.
    template <bool Add, bool Gain>
    void Run (const float* in, float* out, int n);
    // The recursion over the first Registers registers' lanes of x (the
    // inputs, replaced by the outputs) with coefficients f.
    template <int Registers>
    static void RunLanes (float* x, const float* f, float (&state)[3][kSideBySide], const float* damping, int m);

    int m_cutoffIndex = 127;
    int m_resonanceIndex = 0;
    const std::int16_t* m_pCutoffTrack = nullptr;
    std::array<float, kGsCutoffRange> m_cutoffTable {};
    float m_tableRate = 0.0f;   // Hz; 0 until built
};
