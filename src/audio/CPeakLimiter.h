#pragma once

// The GM Player's guard against clipping: a peak limiter with no look-ahead
// over channels that share one gain. When a sample of any channel would pass
// the ceiling the gain drops at once to what keeps it there, holds for a
// moment (so it does not ripple along a low note's cycles) and then recovers
// smoothly. While nothing reaches the ceiling the samples pass untouched, so
// ordinary playback keeps its level exactly; the voice pool of a full chord
// (64 organ notes reach twice full scale) is brought under it instead of
// clipping a 16-bit export.
class CPeakLimiter
{
public:
    // Just under full scale (-0.01 dBFS), so that rounding in a converter
    // never reaches the largest integer sample.
    static constexpr float kCeiling = 0.999f;
    static constexpr double kHoldSeconds = 0.02;
    static constexpr double kReleaseSeconds = 0.2;   // time constant of the recovery
    // A sample needing less than this much above the gain (0.4 dB) counts
    // as a peak of the same loud sound and keeps the gain held.
    static constexpr float kHoldMargin = 1.05f;

    CPeakLimiter();

    // Hold and release counted at the rate; the gain back to 1.
    void Prepare (double sampleRate);
    // Back to unity gain with nothing held.
    void Reset();
    // Limits n samples of every channel in place.
    void Process (float* const* channels, int numChannels, int n);

    // The gain applied to the last sample (1 when nothing was limited).
    float GetGain() const { return m_gain; }

private:
    // The largest magnitude of n samples of every channel (0 for none).
    static float BlockPeak (const float* const* channels, int numChannels, int n);

    // The gain for the next sample, given the gain that would keep it under
    // the ceiling.
    void FollowNeeded (float needed);

    float m_gain = 1.0f;
    int m_holdSamples = 0;
    int m_holdLeft = 0;
    // What is left of the distance to unity after each sample of recovery;
    // the distance itself is kept, so that its last millionths shrink too
    // instead of vanishing below the gain's rounding.
    float m_decay = 1.0f;
    float m_reduction = 0.0f;   // 1 - gain
};
