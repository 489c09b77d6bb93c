#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

// The metronome's sound: a small sampler that renders straight into the
// audio device's output beside the processor graph. Clicks are queued into
// its collector from any thread and sound in the next block rendered.
class SynthAudioSource : public juce::AudioSource
{
public:
    static constexpr int NUM_VOICES = 4;
    static constexpr int CLICK_ROOT_NOTE = 74;        // the note that plays the sample at its own pitch
    static constexpr double CLICK_ATTACK_SECONDS = 0.1;
    static constexpr double CLICK_RELEASE_SECONDS = 0.1;
    static constexpr double CLICK_MAX_SECONDS = 10.0;
    static constexpr float OUTPUT_GAIN = 2.0f;
    static constexpr const char* CLICK_RESOURCE = "woodblock_wav";

    // Four sampler voices, no sound yet; the collector at 44100 Hz until
    // the source is prepared.
    SynthAudioSource();

    // The click from the program's resources (a 16-bit mono WAV) as the
    // one sound, on every note; false (no sound) when it cannot be read.
    bool LoadClickSound();
    // Queues a message for the next block (any thread).
    void QueueMessage (const juce::MidiMessage& message);
    // Takes the messages queued for a block of that many samples.
    void TakeBlockOfMessages (juce::MidiBuffer& out, int numSamples);

    // The collector at the device's rate, the synthesiser too.
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    // Clears the block, plays the messages queued for it, doubles the gain.
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& bufferToFill) override;

    int GetNumSounds() const { return m_synth.getNumSounds(); }
    juce::Synthesiser& GetSynth() { return m_synth; }

private:
    juce::MidiMessageCollector m_collector;
    juce::Synthesiser m_synth;
};
