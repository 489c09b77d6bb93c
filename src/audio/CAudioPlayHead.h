#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// The play head every hosted processor reads: the tempo, meter and frame
// rate the sequencer last met (stored), and the running sequencer's
// position (read live from the clock's globals when asked).
class CAudioPlayHead : public juce::AudioPlayHead
{
public:
    // Reads the sample rate from the engine's value.
    explicit CAudioPlayHead (const std::atomic<float>& sampleRate);

    juce::Optional<PositionInfo> getPosition() const override;

    // 120 BPM, 4/4, 24 fps: what a new score graph starts with.
    void ResetTempo();
    // Tempo in hundredths of a beat per minute, the meter, and the score's
    // frame-rate code (0 or 1 24 fps, 2 25, 3 29.97 drop-frame, 4 30; any
    // other leaves the rate as it was).
    void SetTempoAndMeter (int tempo, int numerator, int denominator, int frameRateCode);

private:
    const std::atomic<float>& m_sampleRate;
    std::atomic<double> m_bpm { 120.0 };
    std::atomic<int> m_numerator { 4 };
    std::atomic<int> m_denominator { 4 };
    std::atomic<int> m_frameRateCode { 0 };
};

// The play head reports recording while an audio export runs.
extern std::atomic<bool> gAudioExporting;
