#include "audio/CAudioProcessorPlayer.h"

#include "audio/CMidi.h"
#include "audio/PlaybackLinks.h"
#include "platform/CSilentAudioDevice.h"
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
// channels under full scale (a resting graph gives silence instead, and a
// silent device's clock may wait for the next wake), then
// one tick per millisecond of the block, each told the sample its
// millisecond began at; ticks due while playback is stopped are used up
// without effect, so a later start does not replay them.
void CAudioProcessorPlayer::audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                                              float* const* outputChannelData, int numOutputChannels,
                                                              int numSamples,
                                                              const juce::AudioIODeviceCallbackContext& context)
{
    const float rate = m_sampleRate.load();
    const bool rest = MayRestNow (inputChannelData, numInputChannels, numSamples, rate);
    m_resting = rest;

    if (rest)
    {
        for (int channel = 0; channel < numOutputChannels; ++channel)
            if (outputChannelData[channel] != nullptr)
                juce::FloatVectorOperations::clear (outputChannelData[channel], numSamples);
        ++m_restedBlocks;
        CSilentAudioDevice::RestUntilWoken();
    }
    else
    {
        juce::AudioProcessorPlayer::audioDeviceIOCallbackWithContext (inputChannelData, numInputChannels, outputChannelData,
                                                                      numOutputChannels, numSamples, context);
    }

    if (rate == 0.0f)
        return;

    if (! rest)
    {
        if (rate != m_limiterRate)
        {
            m_limiter.Prepare (rate);
            m_limiterRate = rate;
        }

        m_limiter.Process (outputChannelData, numOutputChannels, numSamples);
        CountSilence (outputChannelData, numOutputChannels, numSamples);
    }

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

// See the header.
void CAudioProcessorPlayer::SetMayRest (bool mayRest)
{
    m_mayRest = mayRest;
    Wake();
}

// See the header; a silent device's clock waiting for it runs again.
void CAudioProcessorPlayer::Wake()
{
    m_woken = true;
    CSilentAudioDevice::WakeClocks();
}

// A wake clears the silence counted; the input must be silent too, so that
// a device's live input is never cut off.
bool CAudioProcessorPlayer::MayRestNow (const float* const* inputChannelData, int numInputChannels, int numSamples,
                                        float rate)
{
    if (m_woken.exchange (false))
        m_silentSamples = 0;

    if (! m_mayRest.load() || rate <= 0.0f || gPlaying.load() || AudioExportRunning())
    {
        m_silentSamples = 0;
        return false;
    }

    for (int channel = 0; channel < numInputChannels; ++channel)
    {
        const float* input = inputChannelData[channel];

        if (input != nullptr && juce::FloatVectorOperations::findMinAndMax (input, numSamples) != juce::Range<float>())
        {
            m_silentSamples = 0;
            return false;
        }
    }

    return m_silentSamples >= static_cast<long long> (REST_AFTER_SECONDS * rate);
}

// Only exact zeros count: a tail however faint keeps the graph running.
void CAudioProcessorPlayer::CountSilence (const float* const* outputChannelData, int numOutputChannels, int numSamples)
{
    for (int channel = 0; channel < numOutputChannels; ++channel)
    {
        const float* output = outputChannelData[channel];

        if (output != nullptr && juce::FloatVectorOperations::findMinAndMax (output, numSamples) != juce::Range<float>())
        {
            m_silentSamples = 0;
            return;
        }
    }

    m_silentSamples += numSamples;
}

// The running tick's sample, 0 outside one.
int CAudioProcessorPlayer::GetTickSamplePosition()
{
    return tTickSamplePosition;
}
