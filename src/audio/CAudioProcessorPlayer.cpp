#include "audio/CAudioProcessorPlayer.h"

#include "audio/CMidi.h"
#include "render/CArtist.h"

// Nothing counted yet.
CAudioProcessorPlayer::CAudioProcessorPlayer (const std::atomic<float>& sampleRate)
    : m_sampleRate (sampleRate)
{
}

// Renders under the framework player's lock, then one tick per millisecond
// of the block; ticks due while playback is stopped are used up without
// effect, so a later start does not replay them.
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

    const float step = rate / 1000.0f;
    m_sampleAccumulator += (float) numSamples;

    while (m_sampleAccumulator >= step)
    {
        m_sampleAccumulator -= step;

        if (gPlaying)
            SequencerTick();
    }
}
