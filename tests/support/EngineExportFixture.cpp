#include "support/EngineExportFixture.h"

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CMidi.h"
#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "support/SoundAnalysis.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <cmath>

// Keeps the folder's name for SetUp.
EngineExportFixture::EngineExportFixture (const char* folderName)
    : m_folderName (folderName)
{
}

// A clean program whose folders lie under a new temporary folder, named as
// start-up names the program.
void EngineExportFixture::SetUp()
{
    ResetProgramGlobals();
    m_root = TestEnvironment::MakeTempFolder (m_folderName);
    CSystemFolders::PointAt (m_root);
    SetProgramNames ("Kestrelbay", "Staverly 5");
}

// The score goes before the globals that play it are reset.
void EngineExportFixture::TearDown()
{
    m_score.reset();
    ResetProgramGlobals();
}

// The fake audio system installed and a new engine (it sets gAudioEngine).
int EngineExportFixture::StartEngine()
{
    m_system = std::make_unique<FakeAudioSystem> (juce::StringArray {});
    m_system->Install();
    new CAudioEngine();
    return gAudioEngine->CreateScoreGraph();
}

// StartEngine, expecting the score graph made.
CAudioEngine& EngineExportFixture::Start()
{
    EXPECT_EQ (StartEngine(), 0);
    return *gAudioEngine;
}

// The play state set, the player started at the score's start, then the MIDI clock.
void EngineExportFixture::BeginPlayback()
{
    gPlayState = 1;
    gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, true);
    gMidi->StartPlayback();
}

// Returns when the player has ended or the minute is up; the caller checks which.
void EngineExportFixture::WaitForTheEnd (int pollMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    while (! gScorePlayer.ended.load() && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (pollMs);
}

// Through the framework's basic format readers.
EngineExportFixture::TSound EngineExportFixture::ReadWav (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    TSound sound;
    if (reader == nullptr)
        return sound;
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, (int) reader->lengthInSamples, 0, true, true);
    sound.samples.assign (buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples());
    sound.sampleRate = (int) reader->sampleRate;
    sound.bitsPerSample = (int) reader->bitsPerSample;
    return sound;
}

// The stretch centred in 32768 samples of silence under a raised cosine, so
// that the side lobes of its edges stay far below the peaks.
double EngineExportFixture::Fundamental (const std::vector<float>& samples, int sampleRate, double from, double to)
{
    std::vector<float> alone (32768, 0.0f);
    const auto first = (size_t) (from * sampleRate);
    const auto count = std::min ((size_t) ((to - from) * sampleRate), alone.size());
    const size_t at = (alone.size() - count) / 2;
    for (size_t i = 0; i < count && first + i < samples.size(); ++i)
        alone[at + i] = samples[first + i]
                        * (float) (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * (double) i / (double) count));
    return SoundAnalysis::Fundamental (alone, 0, sampleRate);
}
