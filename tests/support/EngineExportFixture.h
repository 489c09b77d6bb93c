#pragma once

// A test of the engine exporting a score to an audio file: the program's
// globals reset and its folders pointed under a temporary folder of the
// test's name, the engine started on the silent device, playback begun as
// the transport begins it, and the written file read back.

#include "model/score/CScore.h"
#include "support/FakeAudioSystem.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

class CAudioEngine;

class EngineExportFixture : public testing::Test
{
protected:
    // Samples of one channel of an audio file, at its rate.
    struct TSound
    {
        std::vector<float> samples;
        int sampleRate = 0;
        int bitsPerSample = 0;
        double Seconds() const { return sampleRate > 0 ? (double) samples.size() / sampleRate : 0.0; }
    };

    // folderName names the temporary folder the program's folders point under.
    explicit EngineExportFixture (const char* folderName);

    void SetUp() override;
    void TearDown() override;

    // The engine created on a newly installed silent device; what making
    // its score graph answered (0 when it was made).
    int StartEngine();

    // The engine on the silent device with a score graph.
    CAudioEngine& Start();

    // Playback of m_score from its start, as the transport begins it.
    void BeginPlayback();

    // The message loop run (packing), looking every pollMs for the end of
    // the score to have played, for a minute at the most.
    static void WaitForTheEnd (int pollMs);

public:
    // The first channel of a WAV or AIFF file with its rate and sample size;
    // no samples and a rate of 0 when the file cannot be read.
    static TSound ReadWav (const juce::File& file);

protected:

    // The lowest strong spectral peak of the sound between the two times
    // (seconds), the stretch alone in silence under a window of its own.
    static double Fundamental (const std::vector<float>& samples, int sampleRate, double from, double to);

    juce::File m_root;
    std::unique_ptr<FakeAudioSystem> m_system;
    std::unique_ptr<CScore> m_score;

private:
    const char* m_folderName;
};
