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
//
// While the program waits the graph rests: when it may (it holds only the
// program's own processors, which make no sound of themselves), nothing
// plays or exports, no input sounds, nothing was sent to a node and the
// graph has given exact silence for half a second, a block is silence
// without running the graph. Anything sent to a node, or a change of the
// graph, wakes it for the very next block, so a note starts as soon as it
// would have. On the silent device the clock itself waits while the graph
// rests, until such a wake (or the start of playback or of an export, or a
// metronome click) runs the next block at once.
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

    // Whether the graph may rest at all (message thread, after each change
    // of the graph or its nodes).
    void SetMayRest (bool mayRest);
    // The graph runs for the next block and counts its silence anew (any
    // thread).
    void Wake();
    // Whether the last block passed without the graph.
    bool IsResting() const { return m_resting.load(); }
    // Blocks that passed without the graph, since the start.
    long long GetRestedBlocks() const { return m_restedBlocks.load(); }

    // Exact silence for this long lets the graph rest.
    static constexpr double REST_AFTER_SECONDS = 0.5;

private:
    // Whether this block may pass without the graph (audio thread).
    bool MayRestNow (const float* const* inputChannelData, int numInputChannels, int numSamples, float rate);
    // Counts the block's output towards the silence that lets the graph rest.
    void CountSilence (const float* const* outputChannelData, int numOutputChannels, int numSamples);

    const std::atomic<float>& m_sampleRate;
    float m_sampleAccumulator = 0.0f;
    CPeakLimiter m_limiter;
    float m_limiterRate = 0.0f;   // the rate the limiter was prepared for
    std::atomic<bool> m_mayRest { false };
    std::atomic<bool> m_woken { true };
    std::atomic<bool> m_resting { false };
    std::atomic<long long> m_restedBlocks { 0 };
    long long m_silentSamples = 0;   // audio thread: exact silence so far
};
