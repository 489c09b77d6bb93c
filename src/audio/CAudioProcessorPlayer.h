#pragma once

#include "audio/CPeakLimiter.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>

// The audio device callback: renders the current graph, then runs the
// sequencer's millisecond tick once per sample-rate / 1000 rendered samples,
// so that playback follows the sound card (or the export loop), not a
// system timer. The ticks of one block run after it is rendered, so the
// MIDI they send is heard in the next block: at the sample where the tick's
// millisecond fell in the block before, so that notes keep their spacing
// to the sample instead of gathering at block starts. What goes to the
// device never passes full scale: however the buses add up, a peak limiter
// on the device's channels brings the mix under it (and leaves anything
// quieter untouched).
class CAudioProcessorPlayer : public juce::AudioProcessorPlayer
{
public:
    // Reads the device's rate from the engine's value; 0 means no device.
    explicit CAudioProcessorPlayer (const std::atomic<float>& sampleRate);

    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels,
                                           int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;

    // Samples counted towards the next millisecond.
    float GetSampleAccumulator() const { return m_sampleAccumulator; }

    // Where in the next block the MIDI sent by the running tick belongs:
    // the sample at which its millisecond began in the block just rendered.
    // 0 on any thread outside a tick (the message thread's sends, a tick
    // of the sequencer run by other means).
    static int GetTickSamplePosition();

private:
    const std::atomic<float>& m_sampleRate;
    float m_sampleAccumulator = 0.0f;
    CPeakLimiter m_limiter;
    float m_limiterRate = 0.0f;   // the rate the limiter was prepared for
};
