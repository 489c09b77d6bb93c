// The built-in GM Player heard through the assembled program: a MusicXML
// score imported through File > Import and played with Play from Start on
// the silent output, whose blocks the test renders and keeps, judged by
// where the notes start and how loud the output gets.

#include "app/CommandIds.h"
#include "audio/TapeDeckSeams.h"
#include "model/score/CScore.h"
#include "platform/CSilentAudioDevice.h"
#include "support/ExportScenarioFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    class GMPlayerScenariosTest : public ExportScenarioFixture
    {
    protected:
        // Renders the device's blocks for the seconds, the message loop run
        // between them as the program runs it while it plays; the left
        // output of every block.
        static std::vector<float> Listen (double seconds)
        {
            std::vector<float> heard;
            auto* device = CSilentAudioDevice::GetOpen();
            if (device == nullptr)
                return heard;
            const auto samples = static_cast<size_t> (seconds * device->getCurrentSampleRate());
            while (heard.size() < samples)
            {
                if (device->RenderBlocks (1) != 1)
                    break;
                const auto& block = device->GetLastBlock();
                heard.insert (heard.end(), block.getReadPointer (0), block.getReadPointer (0) + block.getNumSamples());
                RunPostedMessages();
            }
            return heard;
        }

        // The first sample louder than -60 dBFS, or -1.
        static long FirstSound (const std::vector<float>& samples)
        {
            const auto found = std::find_if (samples.begin(), samples.end(), [] (float s) { return std::abs (s) > 0.001f; });
            return found == samples.end() ? -1 : static_cast<long> (found - samples.begin());
        }

        // Where, from the sample on, the energy of 2 ms windows (in steps of
        // a quarter millisecond) first doubles that of the 20 ms before:
        // a new note over the one still sounding; -1 within 50 ms.
        static long Attack (const std::vector<float>& samples, long from, int rate)
        {
            const auto energy = [&samples] (long start, long count)
            {
                double sum = 0.0;
                for (long i = std::max (0L, start); i < std::min (start + count, static_cast<long> (samples.size())); ++i)
                    sum += static_cast<double> (samples[static_cast<size_t> (i)]) * samples[static_cast<size_t> (i)];
                return sum / static_cast<double> (count);
            };
            const long window = rate / 500, step = rate / 4000;
            const double before = energy (from - rate / 50, rate / 50);
            for (long at = from; at < from + rate / 20; at += step)
                if (energy (at, window) > 2.0 * before + 1.0e-12)
                    return at;
            return -1;
        }
    };
}

// Four piano quarters at 100 beats a minute, then a chord of 24 organ keys
// at fff: the third and fourth quarters start 0.6 s after the one before, to
// a millisecond, although every quarter falls at another place of its block
// (when events waited for the start of a block the spacing was off by 4 to
// 7 ms), and nothing of the chord passes full scale.
TEST_F (GMPlayerScenariosTest, ImportedScorePlaysOnTimeAndUnderFullScale)
{
    if (! LinkTheBank())
        GTEST_SKIP() << "the set-up's bank (timgm6mb-soundfont) is not installed";

    ASSERT_TRUE (ImportCopy (TestEnvironment::DataFolder ("audio").getChildFile ("organ-quarters-and-chord.xml"),
                             "Quarters and Chord.xml"));
    ASSERT_EQ (Score()->GetNumBars(), 3);

    ASSERT_TRUE (Perform (CMD_PLAY_FROM_START));
    const auto heard = Listen (6.5);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "gmplayer-imported-score.png");
    EXPECT_TRUE (Perform (CMD_STOP));
    EXPECT_TRUE (RunLoopUntil ([] { return gPlayState == 0; }, WAIT_LIMIT_MS));

    // The second quarter's attack is found over the first, as the third's
    // and the fourth's are, so the three are measured alike.
    constexpr int rate = 44100;
    const long first = FirstSound (heard);
    ASSERT_GE (first, 0) << "the score sounds";
    const long second = Attack (heard, first + 26460 - rate / 200, rate);
    ASSERT_GE (second, 0);
    EXPECT_NEAR (static_cast<double> (second - first - 26460) / rate, 0.0, 0.012) << "the second quarter";
    for (int n = 2; n < 4; ++n)
    {
        const long due = second + (n - 1) * 26460;
        const long attack = Attack (heard, due - rate / 200, rate);
        ASSERT_GE (attack, 0) << "quarter " << n;
        EXPECT_NEAR (static_cast<double> (attack - due) / rate, 0.0, 0.0015) << "quarter " << n;
    }

    const long chord = first + 4 * 26460;
    float chordPeak = 0.0f, peak = 0.0f;
    for (size_t i = 0; i < heard.size(); ++i)
    {
        peak = std::max (peak, std::abs (heard[i]));
        if (static_cast<long> (i) >= chord && static_cast<long> (i) < chord + 2 * rate)
            chordPeak = std::max (chordPeak, std::abs (heard[i]));
    }
    EXPECT_GT (chordPeak, 0.25f) << "the chord is loud";
    EXPECT_LE (peak, 1.0f);
}
