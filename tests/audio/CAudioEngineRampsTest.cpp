// Overlapping hairpins in an offline audio export: an organ note held over a
// crescendo with a diminuendo begun inside it swells and fades without a
// dip, the level of the file never dropping by a decibel within 10 ms.

#include "audio/CAudioEngine.h"
#include "audio/CMidi.h"
#include "audio/CScorePlayer.h"
#include "items/CDynamic.h"
#include "items/CHairpin.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/EngineExportFixture.h"
#include "support/GMSoundsFolder.h"
#include "support/NoteToolEntry.h"
#include "support/PlayingScore.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"
#include "support/SoundAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    constexpr int CHURCH_ORGAN = 19;

    class CAudioEngineRampsTest : public EngineExportFixture
    {
    protected:
        // Its files go under a temporary folder named for the ramps.
        CAudioEngineRampsTest()
            : EngineExportFixture ("ramps")
        {
        }

        // Two 4/4 bars at 120 on GM Player 1, channel 1, an organ C4 held
        // through both; a crescendo over both bars (50 to 110) and a
        // diminuendo from beat 3 to the end (110 to 50) on controller 7.
        void MakeScore()
        {
            m_score = std::make_unique<CScore>();
            ScoreFixture::Build (*m_score, 1, 2, 4, 1);
            // Notes as written: 90 % of their length.
            m_score->m_settings.playStyle = 2;
            PlayingScore::TimeBars (*m_score, 12000);
            // A whole note (value 1) a bar, the organ's C4.
            for (int b = 0; b < 2; ++b)
                ASSERT_TRUE (NoteToolEntry::Enter (*m_score, 0, b, { 0, 1, -6 }));
            CTrack* track = m_score->GetTrack (0);
            PlayingScore::PlayTrack (*track, 0, 0);
            for (auto& voice : track->m_voices)
                voice.patchId = CHURCH_ORGAN;
            AddHairpin (0, 1, 1023, 50, 110);
            AddHairpin (960, 1, 1023, 110, 50);
        }

        void AddHairpin (int clock, int endBar, int endSlot, int first, int last)
        {
            RawItems::TBytes bytes = RawItems::Record (HAIRPIN_OBJ, static_cast<int> (sizeof (CHairpin)), clock,
                                                       m_score->GetBar (0)->ClockToPos (clock, true));
            auto& hairpin = reinterpret_cast<CHairpin&> (RawItems::Item (bytes));
            hairpin.m_hairpinType = last < first ? CHairpin::DECRESCENDO : CHairpin::CRESCENDO;
            hairpin.m_playType = CDynamic::PLAY_CONTROLLER;
            hairpin.m_controller = 7;
            hairpin.m_endBar = static_cast<std::int16_t> (endBar);
            hairpin.m_endSlot = static_cast<std::int16_t> (endSlot);
            for (int k = 0; k < 7; ++k)
                hairpin.m_values[k] = static_cast<std::int16_t> (first + (last - first) * k / 6);
            m_score->GetTrkBar (0, 0)->GetItems()->InsertItemByClock (RawItems::Item (bytes));
        }

        // The score played from its start into a 16-bit WAV file, as the
        // export tests of the engine do: playback first, then the export,
        // the message loop packing until the end has played.
        void Export (const juce::File& file)
        {
            ASSERT_EQ (StartEngine(), 0);
            BeginPlayback();
            ASSERT_TRUE (gAudioEngine->StartAudioExport (file));
            WaitForTheEnd (10);
            EXPECT_TRUE (gScorePlayer.ended.load());
            gMidi->StopAndLocate();
        }

        // The first channel of a WAV file and its rate.
        static std::vector<float> Read (const juce::File& file, int& rate)
        {
            TSound sound = ReadWav (file);
            rate = sound.sampleRate;
            return std::move (sound.samples);
        }
    };
}

TEST_F (CAudioEngineRampsTest, ADiminuendoBegunInsideACrescendoFadesWithoutADip)
{
    if (! TGMSoundsFolder::InstalledBank().existsAsFile())
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";
    TGMSoundsFolder folder (TGMSoundsFolder::InstalledBank());
    MakeScore();
    const auto file = m_root.getChildFile ("ramps.wav");
    Export (file);
    int rate = 0;
    const auto samples = Read (file, rate);
    ASSERT_GT (rate, 0);
    ASSERT_GT (samples.size(), static_cast<size_t> (4 * rate));

    // The level of 20 ms windows 5 ms apart (the organ's own ripple is
    // about 0.4 dB there) inside each note, from the organ's rise to the
    // note's end (beat 3 is at 1 s, a bar lasts 2 s, a note 1.8 s), and its
    // largest fall from one window to the one 10 ms later: the
    // interleaved values of two ramps gave 5.5 dB.
    const auto window = static_cast<size_t> (rate / 50), hop = window / 4;
    for (const double start : { 0.2, 2.2 })
    {
        std::vector<double> levels;
        for (auto at = static_cast<size_t> (start * rate); at + window < static_cast<size_t> ((start + 1.5) * rate); at += hop)
            levels.push_back (SoundAnalysis::DecibelsRms (samples, at, window));
        double deepest = 0.0;
        for (size_t i = 0; i + 2 < levels.size(); ++i)
            deepest = std::max (deepest, levels[i] - levels[i + 2]);
        EXPECT_LT (deepest, 1.0) << "the note from " << start << " s";
    }
    // It swells up to beat 3 and fades after it, over both bars.
    const auto at = [&] (double seconds) { return SoundAnalysis::DecibelsRms (samples, static_cast<size_t> (seconds * rate), window * 3); };
    EXPECT_GT (at (0.9), at (0.3) + 2.0);
    EXPECT_LT (at (3.6), at (1.1) - 2.0);
}
