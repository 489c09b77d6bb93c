#include "audio/CAudioProcessorPlayer.h"

#include "audio/CMidi.h"
#include "render/CArtist.h"

#include <algorithm>

namespace
{
    // Set only around a tick, on the thread that runs it.
    thread_local int tTickSamplePosition = 0;
}

// Nothing counted yet.
CAudioProcessorPlayer::CAudioProcessorPlayer (const std::atomic<float>& sampleRate)
    : m_sampleRate (sampleRate)
{
}

// Renders under the framework player's lock and holds the device's
// channels under full scale, then one tick per millisecond of the block,
// each told the sample its millisecond began at; ticks due while playback
// is stopped are used up without effect, so a later start does not replay
// them.
void CAudioProcessorPlayer::audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                                              float* const* outputChannelData, int numOutputChannels,
                                                              int numSamples,
                                                              const juce::AudioIODeviceCallbackContext& context)
{
    juce::AudioProcessorPlayer::audioDeviceIOCallbackWithContext (inputChannelData, numInputChannels, outputChannelData,
                                                                  numOutputChannels, numSamples, context);
    const float rate = m_sampleRate.load();

    if (rate == 0.0f)
        return;

    if (rate != m_limiterRate)
    {
        m_limiter.Prepare (rate);
        m_limiterRate = rate;
    }

    m_limiter.Process (outputChannelData, numOutputChannels, numSamples);

    const float step = rate / 1000.0f;
    m_sampleAccumulator += (float) numSamples;

    while (m_sampleAccumulator >= step)
    {
        m_sampleAccumulator -= step;

        if (gPlaying)
        {
            // What is left counted is how far before the block's end the
            // millisecond began.
            const int at = numSamples - static_cast<int> (m_sampleAccumulator);
            tTickSamplePosition = std::clamp (at, 0, std::max (0, numSamples - 1));
            SequencerTick();
            tTickSamplePosition = 0;
        }
    }
}

// The running tick's sample, 0 outside one.
int CAudioProcessorPlayer::GetTickSamplePosition()
{
    return tTickSamplePosition;
}
