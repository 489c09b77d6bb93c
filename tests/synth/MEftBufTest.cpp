#include "synth/MEftBuf.h"
#include "synth/MEftCho.h"
#include "synth/MEftFilAllpass.h"
#include "synth/MEftFilComb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
    // A block's response to a single 1.0 at sample 0, n samples long.
    std::vector<float> ImpulseThrough (MEftBase& block, int n)
    {
        std::vector<float> in (static_cast<size_t> (n), 0.0f);
        std::vector<float> out (static_cast<size_t> (n), 0.0f);
        in[0] = 1.0f;
        const float* const ins[] { in.data() };
        float* const outs[] { out.data() };
        block.Process (ins, outs, n);
        return out;
    }

    // A delay stage made ready at 1000 Hz, so that 1 ms is one sample.
    template <typename TStage>
    void PrepareStage (TStage& stage, int capacity, float ms)
    {
        ASSERT_EQ (stage.Allocate (capacity), 0);
        ASSERT_EQ (stage.Init(), 0);
        ASSERT_EQ (stage.SetSampleRate (1000.0f), 0);
        stage.SetDelayTime (ms);
    }
}

// Delay length from ms: at least one sample, at most the capacity; a shorter
// delay starts again at the buffer's start, a longer one keeps its place.
TEST (MEftBufTest, DelayLengthFollowsTimeAndLimits)
{
    MEftBuf line;
    PrepareStage (line, 100, 10.0f);

    struct TDelay
    {
        const char* what;
        float ms;
        int length;
        bool positionKept;
    };

    const TDelay delays[] {
        { "zero ms is one sample", 0.0f, 1, false },
        { "a longer delay keeps the position", 40.0f, 40, true },
        { "past the capacity is the capacity", 500.0f, 100, true },
        { "a shorter delay starts at the buffer start", 20.0f, 20, false },
    };

    for (const auto& delay : delays)
    {
        SCOPED_TRACE (delay.what);
        std::vector<float> in (7, 0.5f), out (7, 0.0f);
        const float* const ins[] { in.data() };
        float* const outs[] { out.data() };
        line.Process (ins, outs, 7);
        const int before = line.GetPosition();
        line.SetDelayTime (delay.ms);
        EXPECT_EQ (line.GetLength(), delay.length);
        EXPECT_EQ (line.GetPosition(), delay.positionKept ? before : 0);
    }

    EXPECT_EQ (line.Allocate (0), 13);
}

// Impulse responses: a delay, a comb without feedback and the allpass.
TEST (MEftBufTest, StagesAnswerAnImpulse)
{
    MEftBuf line;
    PrepareStage (line, 64, 0.0f);
    auto out = ImpulseThrough (line, 4);
    EXPECT_EQ (out, (std::vector<float> { 0.0f, 1.0f, 0.0f, 0.0f })) << "zero ms delays by one sample";

    MEftFilComb comb;
    PrepareStage (comb, 64, 13.0f);
    comb.SetFeedback (0.0f);
    comb.SetDamping (0.2f);
    out = ImpulseThrough (comb, 40);

    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ (out[i], i == 13 ? 1.0f : 0.0f) << "comb output at " << i;

    MEftFilAllpass allpass;
    PrepareStage (allpass, 64, 5.0f);
    allpass.SetGain (0.5f);
    out = ImpulseThrough (allpass, 26);

    for (size_t i = 0; i < out.size(); ++i)
    {
        const float expected = i == 0 ? -1.0f : i == 5 ? 1.0f : i == 10 ? 0.5f : i == 15 ? 0.25f : i == 20 ? 0.125f
                                                                                          : i == 25 ? 0.0625f : 0.0f;
        EXPECT_FLOAT_EQ (out[i], expected) << "allpass output at " << i;
    }

    // The in-place mode gives the same response.
    MEftFilAllpass inPlace;
    PrepareStage (inPlace, 64, 5.0f);
    inPlace.SetGain (0.5f);
    std::vector<float> samples (26, 0.0f);
    samples[0] = 1.0f;
    float* const channels[] { samples.data() };
    inPlace.ProcessInPlace (channels, 26);
    EXPECT_EQ (samples, out);
}

// The block-wise ways (the line's Process, the allpass's ProcessInPlace)
// give to the bit what the same stage gives sample by sample (the line's
// ProcessAdd onto silence, the allpass's Process, which flushes
// denormals, but none arise here), over blocks shorter than the line,
// as long, longer by one and several times longer, one after another,
// so every wrap of the line and what it keeps between blocks is compared.
TEST (MEftBufTest, BlockWaysMatchSampleBySample)
{
    struct TLine
    {
        const char* what;
        float ms;   // at 1000 Hz: samples
    };
    const TLine lines[] { { "one sample", 0.0f }, { "seven samples", 7.0f }, { "forty samples", 40.0f } };

    for (const auto& l : lines)
    {
        SCOPED_TRACE (l.what);
        MEftBuf blockLine, sampleLine;
        MEftFilAllpass blockAllpass, sampleAllpass;
        PrepareStage (blockLine, 64, l.ms);
        PrepareStage (sampleLine, 64, l.ms);
        PrepareStage (blockAllpass, 64, l.ms);
        PrepareStage (sampleAllpass, 64, l.ms);
        blockAllpass.SetGain (0.5f);
        sampleAllpass.SetGain (0.5f);
        const int length = blockLine.GetLength();

        std::mt19937 random (128u);
        std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
        for (const int n : { 1, length - 1, length, length + 1, 3 * length + 5, 2, 512 })
        {
            if (n <= 0)
                continue;
            std::vector<float> in;
            for (int i = 0; i < n; ++i)
                in.push_back (sample (random));
            const float* const ins[] { in.data() };

            std::vector<float> blockOut (in.size(), 0.0f), sampleOut (in.size(), 0.0f);
            float* const blockOuts[] { blockOut.data() };
            float* const sampleOuts[] { sampleOut.data() };
            blockLine.Process (ins, blockOuts, n);
            sampleLine.ProcessAdd (ins, sampleOuts, n);
            EXPECT_EQ (blockOut, sampleOut) << "line, block of " << n;
            EXPECT_EQ (blockLine.GetPosition(), sampleLine.GetPosition()) << "line, block of " << n;

            std::vector<float> inPlace = in;
            float* const channels[] { inPlace.data() };
            blockAllpass.ProcessInPlace (channels, n);
            sampleAllpass.Process (ins, sampleOuts, n);
            EXPECT_EQ (inPlace, sampleOut) << "allpass, block of " << n;
            EXPECT_EQ (blockAllpass.GetPosition(), sampleAllpass.GetPosition()) << "allpass, block of " << n;
        }

        // A line processed in place (input and output one buffer) delays as well.
        std::vector<float> in (10), shared (10), expected (10, 0.0f);
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = shared[i] = static_cast<float> (i + 1);
        const float* const ins[] { in.data() };
        const float* const sharedIn[] { shared.data() };
        float* const sharedOut[] { shared.data() };
        float* const expectedOut[] { expected.data() };
        sampleLine.ProcessAdd (ins, expectedOut, 10);
        blockLine.Process (sharedIn, sharedOut, 10);
        EXPECT_EQ (shared, expected) << "in place";
    }
}

// The chorus at 44.1 kHz: its fixed delay, right tap and feedback; it adds
// to its outputs, stays silent on silence and sounds an impulse after
// about its delay, within its sweep.
TEST (MEftBufTest, ChorusReadsBehindWithItsFixedSettings)
{
    MEftCho chorus;
    ASSERT_EQ (chorus.Init(), 0);
    EXPECT_EQ (chorus.GetDelaySamples(), 661);
    EXPECT_EQ (chorus.GetReadPosition(), 4096 - 661);
    EXPECT_EQ ((chorus.GetLfoPeriod() / 2) % 4096, 1570);

    std::uint32_t bits = 0;
    const float feedback = chorus.GetFeedback();
    std::memcpy (&bits, &feedback, sizeof bits);
    EXPECT_EQ (bits, 0x3D7A046Bu);

    const int n = 3000;
    std::vector<float> in (n, 0.0f), left (n, 0.25f), right (n, 0.25f);
    const float* const ins[] { in.data() };
    float* const outs[] { left.data(), right.data() };
    chorus.ProcessAdd (ins, outs, n);

    for (int i = 0; i < n; ++i)
    {
        ASSERT_EQ (left[static_cast<size_t> (i)], 0.25f) << "silence added to the left at " << i;
        ASSERT_EQ (right[static_cast<size_t> (i)], 0.25f) << "silence added to the right at " << i;
    }

    MEftCho fresh;
    ASSERT_EQ (fresh.Init(), 0);
    std::fill (left.begin(), left.end(), 0.0f);
    std::fill (right.begin(), right.end(), 0.0f);
    in[0] = 1.0f;
    fresh.ProcessAdd (ins, outs, n);
    const auto first = std::find_if (left.begin(), left.end(), [] (float v) { return v != 0.0f; }) - left.begin();
    EXPECT_GE (first, 661 - 67);
    EXPECT_LE (first, 661 + 67);
}
