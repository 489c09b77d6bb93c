/*
 * Turns queued MIDI messages into sampled clicks in the buffer of an audio callback. Messages wait
 * in the collector until getNextAudioBlock takes those for its block, lets the synthesiser play
 * them and raises the level of the result. Collector and synthesiser have to agree on the sample
 * rate, so it is set on both together.
 */
#include "audio/SynthAudioSource.h"

#include "render/BundledResources.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// See the header.
SynthAudioSource::SynthAudioSource()
{
    for (int i = 0; i < NUM_VOICES; ++i)
        m_synth.addVoice (new juce::SamplerVoice());
    m_collector.reset (44100.0);
    m_synth.setCurrentPlaybackSampleRate (44100.0);
}

// Named "demo sound", on all 128 notes.
bool SynthAudioSource::LoadClickSound()
{
    int size = 0;
    const char* bytes = FindBundledResource (CLICK_RESOURCE, size);
    if (bytes == nullptr || size <= 0)
        return false;
    juce::WavAudioFormat wav;
    // The bytes are read in place, not copied; the reader owns the stream, and the last argument
    // deletes it too when the data is no WAV.
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (bytes, static_cast<size_t> (size), false), true));
    if (reader == nullptr)
        return false;
    juce::BigInteger allNotes;
    allNotes.setRange (0, 128, true);
    // A note starts every sound that covers it, so a second load without this would sound twice.
    m_synth.clearSounds();
    m_synth.addSound (new juce::SamplerSound ("demo sound", *reader, allNotes, CLICK_ROOT_NOTE, CLICK_ATTACK_SECONDS,
                                              CLICK_RELEASE_SECONDS, CLICK_MAX_SECONDS));
    return true;
}

// The collector keeps its own lock.
void SynthAudioSource::QueueMessage (const juce::MidiMessage& message)
{
    m_collector.addMessageToQueue (message);
}

// Placed in the block as the collector times them.
void SynthAudioSource::TakeBlockOfMessages (juce::MidiBuffer& out, int numSamples)
{
    m_collector.removeNextBlockOfMessages (out, numSamples);
}

// See the header.
void SynthAudioSource::prepareToPlay (int, double sampleRate)
{
    m_collector.reset (sampleRate);
    m_synth.setCurrentPlaybackSampleRate (sampleRate);
}

// Nothing is held beyond the voices.
void SynthAudioSource::releaseResources()
{
}

// See the header.
void SynthAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& bufferToFill)
{
    // The synthesiser adds to what the buffer holds, so old samples must go first.
    bufferToFill.clearActiveBufferRegion();
    juce::MidiBuffer incoming;
    TakeBlockOfMessages (incoming, bufferToFill.numSamples);
    m_synth.renderNextBlock (*bufferToFill.buffer, incoming, bufferToFill.startSample, bufferToFill.numSamples);
    bufferToFill.buffer->applyGain (bufferToFill.startSample, bufferToFill.numSamples, OUTPUT_GAIN);
}
