// A repeat with first and second endings as it sounds through the engine and
// the built-in GM player: played on the device and exported offline to a
// file, each twice in a row, the bars come in the order 1, 2, 1, 3, told
// apart by the pitch each bar holds.

#include "audio/CAudioEngine.h"
#include "audio/CMidi.h"
#include "audio/CScorePlayer.h"
#include "items/CEnding.h"
#include "items/CJumper.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "platform/CSilentAudioDevice.h"
#include "support/EngineExportFixture.h"
#include "support/GMSoundsFolder.h"
#include "support/NoteToolEntry.h"
#include "support/PlayingScore.h"
#include "support/ScoreFixture.h"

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

    class CAudioEngineRepeatsTest : public EngineExportFixture
    {
    protected:
        // Its files go under a temporary folder named for the repeats.
        CAudioEngineRepeatsTest()
            : EngineExportFixture ("repeats")
        {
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
            PlayingScore::PlayTrack (*m_score->GetTrack (0), 0, 0);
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
            WaitForTheEnd (10);
            EXPECT_TRUE (gScorePlayer.ended.load());
            gMidi->StopAndLocate();
            EXPECT_FALSE (gAudioExporting.load());

            TSound sound = ReadWav (file);
            if (sound.sampleRate == 0)
                return {};
            EXPECT_EQ (sound.sampleRate, 44100.0);
            return std::move (sound.samples);
        }

        // Where the energy (5 ms windows, 1 ms apart) after a time first
        // doubles its mean of the 20 ms before, in seconds; -1 when it does
        // not within 150 ms or the sound ends first.
        static double Onset (const std::vector<float>& sound, double time)
        {
            constexpr int hop = RATE / 1000;
            const auto envelope = [&sound] (long long ms) {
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
                EXPECT_NEAR (Fundamental (sound, RATE, b + 0.08, b + 0.42), hertz, hertz * 0.01) << what << " bar " << b;
            }
            EXPECT_EQ (Onset (sound, 4.0), -1.0) << what;
        }

        static constexpr int RATE = 44100;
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
