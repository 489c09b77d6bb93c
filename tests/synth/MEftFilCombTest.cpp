#include "synth/MEftFilComb.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace
{
    // A comb of the given delay at 44100 Hz, damped and fed back as the
    // reverb's are.
    void Prepare (MEftFilComb& comb, float ms)
    {
        comb.Allocate (4096);
        comb.SetSampleRate (44100.0f);
        comb.SetDelayTime (ms);
        comb.SetFeedback (0.684f);
        comb.SetDamping (0.2f);
    }
}

// Two groups of three combs stepped side by side give, to the bit, what each
// group gives through Process of its first comb and ProcessAdd of the
// others, over blocks of several sizes; both ways leave the combs in the
// same state, so the blocks after agree too. A sweep stepped beside the
// combs ends where as many steps of its own leave it.
TEST (MEftFilCombTest, SummedGroupsMatchOneCombAtATime)
{
    constexpr int kGroups = 2;
    constexpr int kCount = 3;
    const std::array<float, kGroups * kCount> delays { 50.6f, 67.6f, 73.3f, 61.0f, 57.2f, 83.8f };
    std::array<MEftFilComb, kGroups * kCount> summed, single;
    std::array<MEftFilComb*, kGroups * kCount> summedCombs {};
    for (size_t c = 0; c < delays.size(); ++c)
    {
        Prepare (summed[c], delays[c]);
        Prepare (single[c], delays[c]);
        summedCombs[c] = &summed[c];
    }

    // The chorus's sweep at 44100 Hz: 1.5 ms deep, 1 Hz.
    TEftSweep sweptBeside { 66.15f, 0.0f, 1.4247585e-4f };
    TEftSweep sweptAlone = sweptBeside;
    std::mt19937 random (128u);
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
    for (const int n : { 512, 1, 333, 4096, 64 })
    {
        std::array<std::vector<float>, kGroups> in, outSummed, outSingle;
        for (int g = 0; g < kGroups; ++g)
        {
            for (int i = 0; i < n; ++i)
                in[static_cast<size_t> (g)].push_back (i < n / 2 ? sample (random) : 0.0f);
            outSummed[static_cast<size_t> (g)].assign (static_cast<size_t> (n), 0.0f);
            outSingle[static_cast<size_t> (g)].assign (static_cast<size_t> (n), 0.0f);
        }

        const float* const ins[] { in[0].data(), in[1].data() };
        float* const outs[] { outSummed[0].data(), outSummed[1].data() };
        MEftFilComb::ProcessSummed (summedCombs.data(), kCount, ins, outs, kGroups, n, &sweptBeside);
        sweptAlone.Run (n);
        EXPECT_EQ (sweptBeside.a, sweptAlone.a) << "block of " << n;
        EXPECT_EQ (sweptBeside.b, sweptAlone.b) << "block of " << n;

        for (int g = 0; g < kGroups; ++g)
        {
            const float* const groupIn[] { ins[g] };
            float* const groupOut[] { outSingle[static_cast<size_t> (g)].data() };
            single[static_cast<size_t> (g * kCount)].Process (groupIn, groupOut, n);
            for (int k = 1; k < kCount; ++k)
                single[static_cast<size_t> (g * kCount + k)].ProcessAdd (groupIn, groupOut, n);
            EXPECT_EQ (outSummed[static_cast<size_t> (g)], outSingle[static_cast<size_t> (g)]) << "group " << g << ", block of " << n;
        }
    }
}
