#include "audio/CPeakLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
    constexpr double kLimiterRate = 44100.0;
    constexpr double kLimiterPi = 3.14159265358979323846;

    // A sine of the frequency and amplitude over the seconds.
    std::vector<float> LimiterSine (double hertz, float amplitude, double seconds)
    {
        std::vector<float> samples (static_cast<size_t> (seconds * kLimiterRate));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = amplitude * static_cast<float> (std::sin (2.0 * kLimiterPi * hertz * static_cast<double> (i) / kLimiterRate));
        return samples;
    }

    float LimiterPeak (const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX)
    {
        float peak = 0.0f;
        for (size_t i = from; i < std::min (to, samples.size()); ++i)
            peak = std::max (peak, std::abs (samples[i]));
        return peak;
    }

    // Both channels through the limiter in blocks of 512.
    void LimitBoth (CPeakLimiter& limiter, std::vector<float>& left, std::vector<float>& right)
    {
        for (size_t done = 0; done < left.size(); done += 512)
        {
            float* channels[] { left.data() + done, right.data() + done };
            limiter.Process (channels, 2, static_cast<int> (std::min<size_t> (512, left.size() - done)));
        }
    }
}

// anything that stays under the ceiling passes bit for bit, however close
// it comes
TEST (CPeakLimiterTest, QuieterSignalsPassUntouched)
{
    for (const float amplitude : { 0.0f, 0.25f, 0.9f, CPeakLimiter::kCeiling })
    {
        SCOPED_TRACE ("amplitude " + std::to_string (amplitude));
        CPeakLimiter limiter;
        limiter.Prepare (kLimiterRate);
        const auto left = LimiterSine (440.0, amplitude, 0.5), right = LimiterSine (220.0, amplitude * 0.5f, 0.5);
        auto limitedLeft = left, limitedRight = right;
        LimitBoth (limiter, limitedLeft, limitedRight);
        EXPECT_EQ (limitedLeft, left);
        EXPECT_EQ (limitedRight, right);
        EXPECT_EQ (limiter.GetGain(), 1.0f);
    }
}

// a steady signal over full scale never passes the ceiling on either
// channel; both channels get one gain (the stereo image holds), and once it
// has settled the gain stays put through every cycle, even a low note's,
// instead of rippling with the waveform (which would distort it)
TEST (CPeakLimiterTest, LouderSignalsStayUnderTheCeilingWithOneSteadyGain)
{
    for (const auto& [hertz, amplitude] : { std::pair { 40.0, 2.0f }, std::pair { 440.0, 2.05f }, std::pair { 3000.0, 16.0f } })
    {
        SCOPED_TRACE (std::to_string (hertz) + " Hz at " + std::to_string (amplitude));
        CPeakLimiter limiter;
        limiter.Prepare (kLimiterRate);
        const auto loud = LimiterSine (hertz, amplitude, 1.0);
        const auto quiet = LimiterSine (hertz, amplitude / 4.0f, 1.0);
        auto left = loud, right = quiet;
        LimitBoth (limiter, left, right);
        EXPECT_LT (LimiterPeak (left), 1.0f);
        EXPECT_NEAR (LimiterPeak (left), CPeakLimiter::kCeiling, 1.0e-6f) << "brought to the ceiling, not below";

        const float settled = limiter.GetGain();
        EXPECT_NEAR (settled, CPeakLimiter::kCeiling / amplitude, 0.03f * CPeakLimiter::kCeiling / amplitude);
        for (size_t i = loud.size() / 2; i < loud.size(); ++i)
        {
            if (std::abs (quiet[i]) < 0.01f)
                continue;
            ASSERT_NEAR (left[i] / loud[i], settled, 1e-5f) << "sample " << i;
            ASSERT_NEAR (right[i] / quiet[i], settled, 1e-5f) << "sample " << i;
        }
    }
}

// once the loud part has ended the gain climbs back to exactly 1 and the
// signal passes untouched again
TEST (CPeakLimiterTest, GainRecoversAfterTheLoudPart)
{
    CPeakLimiter limiter;
    limiter.Prepare (kLimiterRate);
    auto left = LimiterSine (440.0, 3.0f, 0.2), right = left;
    const auto quiet = LimiterSine (440.0, 0.3f, 4.0);
    left.insert (left.end(), quiet.begin(), quiet.end());
    right.insert (right.end(), quiet.begin(), quiet.end());
    LimitBoth (limiter, left, right);

    const auto loudEnd = static_cast<size_t> (0.2 * kLimiterRate);
    EXPECT_LT (LimiterPeak (left, loudEnd, loudEnd + 512), 0.15f) << "just after, still turned down";
    EXPECT_EQ (limiter.GetGain(), 1.0f);
    const auto late = left.size() - static_cast<size_t> (kLimiterRate);
    EXPECT_TRUE (std::equal (left.begin() + static_cast<long> (late), left.end(), quiet.end() - static_cast<long> (kLimiterRate)))
        << "the last second as it came in";
}
