// A repeat with first and second endings as it sounds through the engine and
// the built-in GM player: played on the device and exported offline to a
// file, each twice in a row, the bars come in the order 1, 2, 1, 3, told
// apart by the pitch each bar holds.

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CMidi.h"
#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"
#include "items/CEnding.h"
#include "items/CJumper.h"
#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "platform/CSilentAudioDevice.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "support/FakeAudioSystem.h"
#include "support/GMSoundsFolder.h"
#include "support/NoteToolEntry.h"
#include "support/ScoreFixture.h"
#include "support/SoundAnalysis.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
    // A bar lasts a second (4/4 at 240); each bar's half note has a pitch of
    // its own: C4, E4, G4 on the treble staff.
    constexpr int ONE_SECOND_BAR_TEMPO = 24000;
    constexpr int BAR_NOTE_POSITIONS[3] = { -6, -4, -2 };
    constexpr double BAR_NOTE_HERTZ[3] = { 261.63, 329.63, 392.0 };
    constexpr double NOTE_RISE_SECONDS = 0.020;

    class CAudioEngineRepeatsTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_root = TestEnvironment::MakeTempFolder ("repeats");
            CSystemFolders::PointAt (m_root);
            SetProgramNames ("Kestrelbay", "Staverly 5");
        }

        void TearDown() override
        {
            m_score.reset();
            ResetProgramGlobals();
        }

        // The engine on the silent device with a score graph.
        CAudioEngine& Start()
        {
            m_system = std::make_unique<FakeAudioSystem> (juce::StringArray {});
            m_system->Install();
            new CAudioEngine();
            EXPECT_EQ (gAudioEngine->CreateScoreGraph(), 0);
            return *gAudioEngine;
        }

        // Three bars on GM Player 1, channel 1: an end repeat at the end of
        // bar 1, which is the first ending, bar 2 the second; repeats played.
        void MakeScore()
        {
            m_score = std::make_unique<CScore>();
            ScoreFixture::Build (*m_score, 1, 3, 4, 1);
            m_score->m_settings.playRepeats = true;
            for (int b = 0; b < 3; ++b)
            {
                CBar* bar = m_score->GetBar (b);
                bar->m_scoreTime = b * 1920;
                bar->m_tempo = ONE_SECOND_BAR_TEMPO;
                bar->m_tempoNoteHead = 3;
                ASSERT_TRUE (NoteToolEntry::Enter (*m_score, 0, b, { 0, 2, BAR_NOTE_POSITIONS[b] }));
            }
            ASSERT_TRUE (m_score->GetBar (1)->AddRepeat());
            for (int b : { 1, 2 })
            {
                CEnding ending {};
                std::memset (static_cast<void*> (&ending), 0, sizeof (ending));
                ending.Init (ENDING_OBJ, CEnding::RECORD_LENGTH);
                ending.InitType (CJumper::FIRST_ENDING);
                ending.m_numPasses = static_cast<std::uint8_t> (b);   // masks: pass 1, pass 2
                ending.m_targetBar = 1;
                ASSERT_NE (m_score->GetBar (b)->AddBarItem (ending), nullptr);
            }
            m_score->LinkJumps();
            CTrack* track = m_score->GetTrack (0);
            track->m_flags |= CTrack::PLAY;
            for (auto& voice : track->m_voices)
            {
                voice.playFlag = 1;
                voice.deviceId = 0;
                voice.channel = 0;
            }
        }

        // Playback from the start, as the transport begins it.
        void BeginPlayback()
        {
            gPlayState = 1;
            gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, true);
            gMidi->StartPlayback();
        }

        // The score played on the device: its blocks rendered here one at a
        // time (the clock ticks in them), the message loop run between them
        // for the packing timer, until the end has played; the left channel.
        std::vector<float> Play()
        {
            std::vector<float> left;
            BeginPlayback();
            auto* device = CSilentAudioDevice::GetOpen();
            EXPECT_NE (device, nullptr);
            for (int block = 0; device != nullptr && block < 2000 && ! gScorePlayer.ended.load(); ++block)
            {
                device->RenderBlocks (1);
                const auto& rendered = device->GetLastBlock();
                left.insert (left.end(), rendered.getReadPointer (0), rendered.getReadPointer (0) + rendered.getNumSamples());
                juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
            }
            EXPECT_TRUE (gScorePlayer.ended.load());
            gMidi->StopAndLocate();
            return left;
        }

        // The score exported offline into a WAV file and read back (left channel).
        std::vector<float> Export (CAudioEngine& engine, const juce::String& name)
        {
            const auto file = m_root.getChildFile (name);
            BeginPlayback();
            EXPECT_TRUE (engine.StartAudioExport (file));
            const auto deadline = juce::Time::getMillisecondCounter() + 60000;
            while (! gScorePlayer.ended.load() && juce::Time::getMillisecondCounter() < deadline)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
            EXPECT_TRUE (gScorePlayer.ended.load());
            gMidi->StopAndLocate();
            EXPECT_FALSE (gAudioExporting.load());

            juce::AudioFormatManager formats;
            formats.registerBasicFormats();
            std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
            if (reader == nullptr)
                return {};
            EXPECT_EQ (reader->sampleRate, 44100.0);
            juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
            reader->read (&buffer, 0, (int) reader->lengthInSamples, 0, true, true);
            return { buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples() };
        }

        // Where the energy (5 ms windows, 1 ms apart) after a time first
        // doubles its mean of the 20 ms before, in seconds; -1 when it does
        // not within 150 ms or the sound ends first.
        static double Onset (const std::vector<float>& sound, double time)
        {
            const int hop = RATE / 1000;
            const auto envelope = [&sound, hop] (long long ms) {
                double sum = 0.0;
                const long long end = std::min ((ms + 3) * hop, (long long) sound.size());
                for (long long i = std::max (0LL, (ms - 2) * hop); i < end; ++i)
                    sum += (double) sound[(size_t) i] * sound[(size_t) i];
                return sum;
            };
            const auto first = (long long) std::llround (time * 1000.0);
            double before = 0.0;
            for (long long ms = first - 20; ms < first; ++ms)
                before += envelope (ms) / 20.0;
            for (long long ms = first; ms < first + 150 && ms * hop < (long long) sound.size(); ++ms)
                if (envelope (ms) > 2.0 * before + 1.0e-9)
                    return (double) ms / 1000.0;
            return -1.0;
        }

        // The pitch of the stretch between two times, alone in silence with
        // a window of its own.
        static double Pitch (const std::vector<float>& sound, double from, double to)
        {
            std::vector<float> alone (32768, 0.0f);
            const auto first = (size_t) (from * RATE);
            const auto count = std::min ((size_t) ((to - from) * RATE), alone.size());
            const size_t at = (alone.size() - count) / 2;
            for (size_t i = 0; i < count && first + i < sound.size(); ++i)
                alone[at + i] = sound[first + i]
                                * (float) (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * (double) i / (double) count));
            return SoundAnalysis::Fundamental (alone, 0, RATE);
        }

        // Four bars sound, one a second, with the pitches of bars 0, 1, 0
        // and 2; nothing starts after them.
        static void ExpectOneTwoOneThree (const std::vector<float>& sound, const std::string& what)
        {
            ASSERT_GE (sound.size(), (size_t) (4 * RATE)) << what;
            const int played[4] = { 0, 1, 0, 2 };
            for (int b = 0; b < 4; ++b)
            {
                const double onset = Onset (sound, b);
                EXPECT_GE (onset, b - 0.003) << what << " bar " << b;
                EXPECT_LE (onset, b + 512.0 / RATE + NOTE_RISE_SECONDS) << what << " bar " << b;
                const double hertz = BAR_NOTE_HERTZ[played[b]];
                EXPECT_NEAR (Pitch (sound, b + 0.08, b + 0.42), hertz, hertz * 0.01) << what << " bar " << b;
            }
            EXPECT_EQ (Onset (sound, 4.0), -1.0) << what;
        }

        static constexpr int RATE = 44100;
        juce::File m_root;
        std::unique_ptr<FakeAudioSystem> m_system;
        std::unique_ptr<CScore> m_score;
    };
}

// Played on the device, then again: the same four bars in the same order.
TEST_F (CAudioEngineRepeatsTest, PlaybackPlaysTheEndingsInOrderTwice)
{
    if (! TGMSoundsFolder::InstalledBank().existsAsFile())
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";
    TGMSoundsFolder folder (TGMSoundsFolder::InstalledBank());
    Start();
    MakeScore();
    ExpectOneTwoOneThree (Play(), "first playback");
    ExpectOneTwoOneThree (Play(), "second playback");
}

// Exported to a file, then again to another: both hold the bars in order.
TEST_F (CAudioEngineRepeatsTest, AnAudioExportPlaysTheEndingsInOrderTwice)
{
    if (! TGMSoundsFolder::InstalledBank().existsAsFile())
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";
    TGMSoundsFolder folder (TGMSoundsFolder::InstalledBank());
    auto& engine = Start();
    MakeScore();
    ExpectOneTwoOneThree (Export (engine, "first.wav"), "first export");
    ExpectOneTwoOneThree (Export (engine, "second.wav"), "second export");
}
