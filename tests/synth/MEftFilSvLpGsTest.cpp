/*
 * Checks a low-pass filter steered by cutoff and resonance indexes, first through its
 * coefficients, then through the sound it gives. One helper brings a filter to a voice's limits
 * and sample rate, another measures its gain for a sine; the tests set indexes or a cutoff track
 * on top of that and process samples in place. The last test runs two equal sets of filters over
 * the same signals, one filter at a time and side by side, and compares the results bit for bit.
 * Filter state carries over from one call to the next, and the tests count on that.
 */
#include "synth/MEftFilSvLpGs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
    // A voice's filter: minimum cutoff 100 Hz, default maximum 7350 Hz.
    void PrepareVoiceFilter (MEftFilSvLpGs& filter, float rate)
    {
        filter.SetCutoffLimits (100.0f, 7350.0f);
        // The ASSERT macros return from the function they stand in, so this helper has to return
        // void.
        ASSERT_EQ (filter.Init(), 0);
        ASSERT_EQ (filter.SetSampleRate (rate), 0);
    }

    // RMS of the filter's output for a sine at hertz, after it has settled.
    double SineGain (MEftFilSvLpGs& filter, double hertz)
    {
        // 8820 samples are 0.2 s at 44100 Hz. The first half lets the filter settle, also from the
        // state an earlier sine left behind; the second half is measured, which for 100 Hz is ten
        // whole periods.
        const int n = 8820;
        std::vector<float> samples (n);
        for (int i = 0; i < n; ++i)
            samples[static_cast<size_t> (i)] = static_cast<float> (std::sin (2.0 * M_PI * hertz * i / 44100.0));
        float* const channels[] { samples.data() };
        filter.ProcessInPlace (channels, n);
        double sum = 0.0;
        for (int i = n / 2; i < n; ++i)
            sum += samples[static_cast<size_t> (i)] * samples[static_cast<size_t> (i)];
        // A sine of amplitude A has an RMS of A / sqrt (2). The input's amplitude is 1, so
        // multiplying by sqrt (2) turns the RMS into the gain.
        return std::sqrt (sum / (n / 2)) * std::sqrt (2.0);
    }
}

// Coefficients from the GS indexes and their limits.
TEST (MEftFilSvLpGsTest, IndexesGiveTheirCoefficients)
{
    MEftFilSvLpGs filter;
    PrepareVoiceFilter (filter, 44100.0f);

    // The expected value equals 2 * sin (pi * 100 / 44100) = 0.0142475, the coefficient at the
    // lower limit.
    filter.SetCutoffIndex (0);
    EXPECT_NEAR (filter.GetCoefficient(), 0.014247, 0.000001);
    filter.SetCutoffIndex (38);
    EXPECT_NEAR (filter.GetCoefficient(), 0.014247, 0.000001) << "indexes up to 38 lie below 100 Hz";

    // 7350 Hz is a sixth of 44100 Hz, and 2 * sin (pi / 6) is 1, so a held cutoff gives exactly
    // this coefficient.
    for (int index = 112; index <= 127; ++index)
    {
        filter.SetCutoffIndex (index);
        EXPECT_FLOAT_EQ (filter.GetCoefficient(), 1.0f) << "index " << index << " is held to 7350 Hz";
    }

    filter.SetCutoffIndex (111);
    EXPECT_LT (filter.GetCoefficient(), 1.0f);

    struct TResonance
    {
        int index;
        float damping;
    };

    // Indexes outside 0 to 127 count as the nearer end: 300 damps like 127 and -5 like 0. More
    // resonance means less damping.
    for (const auto& r : { TResonance { 127, 0.1f }, TResonance { 0, 1.0f }, TResonance { 300, 0.1f }, TResonance { -5, 1.0f } })
    {
        filter.SetResonanceIndex (r.index);
        EXPECT_FLOAT_EQ (filter.GetDamping(), r.damping) << "resonance index " << r.index;
    }

    // The table itself is not bound by a filter's limits: its ends lie at 10 Hz and about 18 kHz,
    // outside the 100 to 7350 Hz set above.
    EXPECT_NEAR (MEftFilSvLpGs::GsCutoffTable2Freq (0), 10.0, 0.001);
    EXPECT_NEAR (MEftFilSvLpGs::GsCutoffTable2Freq (127), 18077.69, 0.05);
}

// A track moves the cutoff sample by sample, with its values limited; a new
// rate takes the current indexes from the rebuilt table.
TEST (MEftFilSvLpGsTest, TrackAndRateChangeApplyIndexes)
{
    MEftFilSvLpGs filter;
    PrepareVoiceFilter (filter, 44100.0f);

    // Track values are raw 16-bit numbers that may leave the index range. The three calls take 300
    // twice, then -5, then 60, and leave the index at 127, 0 and 60.
    std::vector<std::int16_t> track { 300, 300, -5, 60 };
    std::vector<float> samples (4, 0.0f);
    float* const channels[] { samples.data() };
    filter.SetCutoffTrack (track.data());
    filter.ProcessInPlace (channels, 2);
    EXPECT_EQ (filter.GetCutoffIndex(), 127);
    filter.SetCutoffTrack (track.data() + 2);
    filter.ProcessInPlace (channels, 1);
    EXPECT_EQ (filter.GetCutoffIndex(), 0);
    filter.SetCutoffTrack (track.data() + 3);
    filter.ProcessInPlace (channels, 1);
    EXPECT_EQ (filter.GetCutoffIndex(), 60);

    const float at44 = filter.GetCoefficient();
    ASSERT_EQ (filter.SetSampleRate (22050.0f), 0);
    EXPECT_EQ (filter.GetCutoffIndex(), 60);
    EXPECT_FLOAT_EQ (filter.GetCoefficient(), MEftFilSv::Coefficient (MEftFilSvLpGs::GsCutoffTable2Freq (60), 22050.0f));
    // The same frequency is a larger part of a lower rate, so the coefficient must grow when the
    // rate halves.
    EXPECT_GT (filter.GetCoefficient(), at44);
    EXPECT_EQ (filter.Init(), 0);
}

// The filter passes low sines and damps high ones; full resonance lifts the
// band near the cutoff.
TEST (MEftFilSvLpGsTest, LowPassesAndResonates)
{
    MEftFilSvLpGs filter;
    PrepareVoiceFilter (filter, 44100.0f);
    filter.SetCutoffIndex (70);    // about 1.6 kHz
    const double cutoff = MEftFilSvLpGs::GsCutoffTable2Freq (70);

    EXPECT_NEAR (SineGain (filter, 100.0), 1.0, 0.05);
    // Three octaves above the cutoff, less than a twentieth of the amplitude may remain.
    EXPECT_LT (SineGain (filter, cutoff * 8.0), 0.05);

    filter.SetResonanceIndex (127);
    EXPECT_GT (SineGain (filter, cutoff), 3.0);
}

// Filters run side by side give, lane for lane, the samples and the states
// each gives alone, over blocks that cross the side-by-side pass's inner
// chunks, with cutoff tracks on some lanes, lanes left empty and a second
// block carrying on from the first.
TEST (MEftFilSvLpGsTest, SideBySideGivesEachFiltersOwnSamples)
{
    struct TLane
    {
        bool present;
        int cutoff;
        int resonance;
        bool track;
    };

    // count lanes of varied cutoffs and resonances, every third tracked,
    // every fifth empty.
    const auto manyLanes = [] (int count)
    {
        std::vector<TLane> lanes;
        // 37 and 53 share no factor with 128, so the lanes get differing cutoffs and resonances.
        // Lane 3, for example, gets cutoff 111, resonance 159 - 128 = 31 and a track; lanes 4, 9
        // and 14 are empty.
        for (int lane = 0; lane < count; ++lane)
            lanes.push_back ({ lane % 5 != 4, (lane * 37) % 128, (lane * 53) % 128, lane % 3 == 0 });
        return lanes;
    };

    const struct
    {
        const char* what;
        int n;
        std::vector<TLane> lanes;
    } cases[] = {
        { "one lane, fixed", 100, { { true, 60, 0, false } } },
        { "four lanes, two tracked", 600, { { true, 40, 90, true }, { true, 127, 0, false }, { true, 10, 127, true }, { true, 80, 30, false } } },
        { "an empty lane between", 300, { { true, 70, 50, true }, { false, 0, 0, false }, { true, 20, 100, false } } },
        { "eleven lanes: the third register part full, an odd length", 263, manyLanes (11) },
        { "sixteen lanes: every register", 517, manyLanes (MEftFilSvLpGs::kSideBySide) },
        { "five lanes, fewer samples than one transposition", 3, manyLanes (5) },
    };

    for (const auto& c : cases)
    {
        const int count = static_cast<int> (c.lanes.size());
        std::vector<MEftFilSvLpGs> alone (static_cast<size_t> (count)), together (static_cast<size_t> (count));
        std::vector<std::vector<std::int16_t>> tracks (static_cast<size_t> (count));
        std::vector<std::vector<float>> expected (static_cast<size_t> (count)), signals (static_cast<size_t> (count));

        for (int lane = 0; lane < count; ++lane)
        {
            const auto& laneCase = c.lanes[static_cast<size_t> (lane)];
            auto& track = tracks[static_cast<size_t> (lane)];
            // The track moves by lane + 1 every seven samples, as i / 7 is a whole number. Lane 2
            // starting at 10 reaches 16 at sample 14. Wrapping at 140 rather than 128 lets values
            // pass 127, so the limiting is compared too. The track is filled before its pointer is
            // handed out, since growing the vector could move its data.
            for (int i = 0; i < c.n; ++i)
                track.push_back (static_cast<std::int16_t> ((laneCase.cutoff + i / 7 * (lane + 1)) % 140));
            for (auto* filter : { &alone[static_cast<size_t> (lane)], &together[static_cast<size_t> (lane)] })
            {
                PrepareVoiceFilter (*filter, 44100.0f);
                filter->SetCutoffIndex (laneCase.cutoff);
                filter->SetResonanceIndex (laneCase.resonance);
                filter->SetCutoffTrack (laneCase.track ? track.data() : nullptr);
            }
        }

        for (int block = 0; block < 2; ++block)
        {
            // Both arrays start out null, and an empty lane leaves its two entries so.
            std::array<MEftFilSvLpGs*, MEftFilSvLpGs::kSideBySide> filters {};
            std::array<float*, MEftFilSvLpGs::kSideBySide> pointers {};

            for (int lane = 0; lane < count; ++lane)
            {
                auto& signal = signals[static_cast<size_t> (lane)];
                signal.clear();
                // The phase counts on from the block before, so the second block continues the
                // same sine and depends on the state the first one left.
                for (int i = 0; i < c.n; ++i)
                    signal.push_back (static_cast<float> (std::sin (0.05 * (i + block * c.n) * (lane + 1)) * 3000.0));
                expected[static_cast<size_t> (lane)] = signal;

                if (! c.lanes[static_cast<size_t> (lane)].present)
                    continue;

                float* const channels[] { expected[static_cast<size_t> (lane)].data() };
                alone[static_cast<size_t> (lane)].ProcessInPlace (channels, c.n);
                filters[static_cast<size_t> (lane)] = &together[static_cast<size_t> (lane)];
                pointers[static_cast<size_t> (lane)] = signal.data();
            }

            MEftFilSvLpGs::ProcessSideBySide (filters.data(), pointers.data(), count, c.n);

            for (int lane = 0; lane < count; ++lane)
            {
                const auto& a = expected[static_cast<size_t> (lane)];
                const auto& b = signals[static_cast<size_t> (lane)];
                // memcmp compares bits, so even 0.0 against -0.0 counts as a difference, which
                // comparing floats would let pass.
                EXPECT_EQ (std::memcmp (a.data(), b.data(), a.size() * sizeof (float)), 0)
                    << c.what << ", lane " << lane << ", block " << block;
                EXPECT_EQ (alone[static_cast<size_t> (lane)].GetCutoffIndex(), together[static_cast<size_t> (lane)].GetCutoffIndex())
                    << c.what << ", lane " << lane;
            }
        }
    }
}
