/*
 * Checks a stereo reverb by its answer to a single impulse and by the lengths of its delay stages.
 * The answer is rendered in host blocks of a chosen size, so the same reverb setup can be compared
 * across block sizes. The second test changes the sample rate on one reverb several times and
 * reads the lengths back from its combs and allpasses.
 */
#include "synth/MEftFilAllpass.h"
#include "synth/MEftFilComb.h"
#include "synth/MEftRev.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    // The reverb's stereo answer to an impulse, rendered in host blocks.
    struct TReverbAnswer
    {
        std::vector<float> left, right;
    };

    TReverbAnswer ReverbImpulse (MEftRev& reverb, int n, int hostBlock)
    {
        // One mono input feeds both outputs. ProcessAdd adds to what the outputs hold, so they
        // have to start at zero.
        std::vector<float> in (static_cast<size_t> (n), 0.0f);
        in[0] = 1.0f;
        TReverbAnswer answer { std::vector<float> (static_cast<size_t> (n), 0.0f),
                               std::vector<float> (static_cast<size_t> (n), 0.0f) };

        for (int done = 0; done < n; done += hostBlock)
        {
            // The last piece is what remains: 20000 samples in blocks of 512 end with a piece of
            // 32.
            const int piece = std::min (hostBlock, n - done);
            const float* const ins[] { in.data() + done };
            float* const outs[] { answer.left.data() + done, answer.right.data() + done };
            reverb.ProcessAdd (ins, outs, piece);
        }

        return answer;
    }

    // Gives the index of the first sample that is not exactly zero, or the vector's size if there
    // is none.
    long FirstSound (const std::vector<float>& samples)
    {
        return std::find_if (samples.begin(), samples.end(), [] (float v) { return v != 0.0f; }) - samples.begin();
    }
}

// The first echoes come through comb 1 left and comb 2 right after the
// one-sample pre-delay; the tail goes on over later blocks.
TEST (MEftRevTest, FirstEchoesAndTail)
{
    MEftRev reverb;
    ASSERT_EQ (reverb.Init(), 0);
    ASSERT_EQ (reverb.SetBlockSize (512), 0);
    const auto answer = ReverbImpulse (reverb, 20000, 512);
    // The impulse sits at sample 0, so the sum of pre-delay and comb length is the echo's index;
    // the allpasses hold the first sound back no further.
    EXPECT_EQ (FirstSound (answer.left), 1 + 2232);
    EXPECT_EQ (FirstSound (answer.right), 1 + 2522);

    double late = 0.0;
    // Absolute values keep positive and negative samples from cancelling in the sum.
    for (size_t i = 15000; i < 20000; ++i)
        late += std::abs (answer.left[i]) + std::abs (answer.right[i]);
    EXPECT_GT (late, 0.0) << "the tail runs on over later blocks";

    // A host block longer than the configured one renders the same samples.
    MEftRev longBlocks;
    ASSERT_EQ (longBlocks.Init(), 0);
    ASSERT_EQ (longBlocks.SetBlockSize (512), 0);
    const auto sameAnswer = ReverbImpulse (longBlocks, 20000, 4096);
    EXPECT_EQ (sameAnswer.left, answer.left);
    EXPECT_EQ (sameAnswer.right, answer.right);
}

// Stage lengths follow the rate from their fixed times and fit their room.
TEST (MEftRevTest, StageLengthsFollowTheRate)
{
    MEftRev reverb;
    ASSERT_EQ (reverb.Init(), 0);

    struct TStageLength
    {
        float rate;
        int side, comb, combLength;
    };

    const TStageLength lengths[] {
        { 44100.0f, 0, 0, 2232 }, { 44100.0f, 1, 1, 2522 }, { 48000.0f, 0, 0, 2429 }, { 96000.0f, 1, 2, 8041 },
    };

    for (const auto& length : lengths)
    {
        SCOPED_TRACE (length.rate);
        ASSERT_EQ (reverb.SetSampleRate (length.rate), 0);
        EXPECT_EQ (reverb.GetComb (length.side, length.comb)->GetLength(), length.combLength);
    }

    // Going back from 96000 Hz shows that a length comes from the current rate alone.
    ASSERT_EQ (reverb.SetSampleRate (44100.0f), 0);
    EXPECT_EQ (reverb.GetAllpass (1, 1)->GetLength(), 412) << "right allpass 2 measures 412 in float";
    EXPECT_EQ (reverb.GetAllpass (0, 0)->GetLength(), 556);

    ASSERT_EQ (reverb.SetSampleRate (96000.0f), 0);

    for (int side = 0; side < 2; ++side)
    {
        for (int i = 0; i < MEftRev::kCombCount; ++i)
        {
            const auto* comb = reverb.GetComb (side, i);
            // The length is the delay in samples, cut down to a whole number and computed in float
            // in this order; a stage shortened to fit its memory would fail the comparison.
            const int wanted = static_cast<int> (comb->GetDelayTime() * 96000.0f / 1000.0f);
            EXPECT_EQ (comb->GetLength(), std::max (1, wanted)) << "comb " << i << " side " << side << " fits";
        }

        for (int j = 0; j < MEftRev::kAllpassCount; ++j)
        {
            const auto* allpass = reverb.GetAllpass (side, j);
            const int wanted = static_cast<int> (allpass->GetDelayTime() * 96000.0f / 1000.0f);
            EXPECT_EQ (allpass->GetLength(), wanted) << "allpass " << j << " side " << side << " fits";
        }
    }
}
