/*
 * Checks the sources of control signals: a staged envelope, a volume envelope with an attack
 * table, and a triangle LFO. They write 16-bit samples from fixed-point accumulators, with a shift
 * giving the number of fraction bits. Short runs are compared with values worked out by hand; long
 * ones are rendered in blocks and compared with the same run taken a sample at a time, including
 * the state left at the end. A source is set up first, then started, and keeps its place between
 * renders.
 */
#include "synth/MEftTrnEg.h"
#include "synth/MEftTrnEgVol.h"
#include "synth/MEftTrnLfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
    std::vector<int> RenderedEnvelope (MEftTrnEg& envelope, int n)
    {
        // Filling with -1 makes a sample that Render left out show up in the comparison.
        std::vector<std::int16_t> buffer (static_cast<size_t> (n), -1);
        envelope.Render (buffer.data(), n);
        // The braces take two iterators here, so the vector is built from the range and widens the
        // samples to int.
        return { buffer.begin(), buffer.end() };
    }

    std::vector<int> RenderedLfo (MEftTrnLfo& lfo, int n)
    {
        std::vector<std::int16_t> buffer (static_cast<size_t> (n), -1);
        lfo.Render (buffer.data(), n);
        return { buffer.begin(), buffer.end() };
    }
}

// Ramps, stages and the release of the general envelope.
TEST (MEftTrnEgTest, EnvelopeRunsItsStages)
{
    MEftTrnEg ramp;
    // The arguments are start, peak, offset, delay, attack, hold, decay and sustain, the order
    // TShape has below. An attack of 4 samples from 0 to 100 steps by 25 and reaches the peak on
    // the sample after it.
    ramp.Start (0, 100, 0, 0, 4, 0, 0, 0);
    EXPECT_EQ (RenderedEnvelope (ramp, 6), (std::vector<int> { 0, 25, 50, 75, 100, 100 }))
        << "the attack ramp, then the sustain at the peak";

    struct TShape
    {
        const char* what;
        int start, peak, offset, delay, attack, hold, decay, sustain;
        std::vector<int> samples;
    };

    // Sustain is a distance from the peak, back towards the start: 100 - 40 = 60 for a rising
    // envelope, 0 + 40 = 40 for a falling one. In the second shape the delay gives 0, 0, the
    // attack 0, 50, the hold 100, the decay 100, 80, and the sustain 60 from there on.
    const TShape shapes[] {
        { "no stages: sustain plus offset at once", 7680, 0, 10, 0, 0, 0, 0, 300, { 310, 310, 310 } },
        { "delay, attack, hold, decay, sustain", 0, 100, 0, 2, 2, 1, 2, 40, { 0, 0, 0, 50, 100, 100, 80, 60, 60 } },
        { "a falling envelope sustains above its peak", 100, 0, 0, 0, 0, 0, 2, 40, { 0, 20, 40, 40 } },
    };

    for (const auto& shape : shapes)
    {
        SCOPED_TRACE (shape.what);
        MEftTrnEg envelope;
        envelope.Start (shape.start, shape.peak, shape.offset, shape.delay, shape.attack, shape.hold, shape.decay,
                        shape.sustain);
        EXPECT_EQ (RenderedEnvelope (envelope, static_cast<int> (shape.samples.size())), shape.samples);
    }

    // Stages carry over between blocks of any size.
    MEftTrnEg split;
    split.Start (0, 100, 0, 2, 2, 1, 2, 40);
    // Four samples end inside the attack, so the second render has to pick up at the hold.
    auto first = RenderedEnvelope (split, 4);
    const auto rest = RenderedEnvelope (split, 5);
    first.insert (first.end(), rest.begin(), rest.end());
    EXPECT_EQ (first, shapes[1].samples);

    // Release from the sustain back to the start; length 0 is one sample.
    std::vector<std::int16_t> buffer (4, -1);
    // From 60 to 0 in four samples is a step of 15. RenderRelease gives 0 while steps remain and 1
    // once the ramp is through. The ramp ends at 15, one step short of its target, and the rest of
    // the block repeats that value.
    split.Release (4);
    EXPECT_EQ (split.RenderRelease (buffer.data(), 3), 0);
    EXPECT_EQ (std::vector<int> (buffer.begin(), buffer.begin() + 3), (std::vector<int> { 60, 45, 30 }));
    EXPECT_EQ (split.RenderRelease (buffer.data(), 4), 1);
    EXPECT_EQ (std::vector<int> (buffer.begin(), buffer.end()), (std::vector<int> { 15, 15, 15, 15 }));

    MEftTrnEg quick;
    // With no stages the sustain stands at the peak at once, so the one-sample release begins and
    // ends at 100.
    quick.Start (0, 100, 0, 0, 0, 0, 0, 0);
    RenderedEnvelope (quick, 1);
    quick.Release (0);
    EXPECT_EQ (quick.RenderRelease (buffer.data(), 2), 1);
    EXPECT_EQ (buffer[0], 100);
}

// The ramp's accumulator and a wide glide at a large shift.
TEST (MEftTrnEgTest, RampAccumulatesInFixedPoint)
{
    MEftTrnEg ramp;
    ramp.SetShift (15);
    ramp.Ramp (0, 100, 0, 4);
    ramp.SetReleaseLength (4);
    std::vector<std::int16_t> buffer (4);
    ramp.RenderRelease (buffer.data(), 4);
    EXPECT_EQ (std::vector<int> (buffer.begin(), buffer.end()), (std::vector<int> { 0, 25, 50, 75 }));
    // The accumulator stands at the last value written, 75, and not at the next step's 100.
    EXPECT_EQ (ramp.GetAccumulator(), 75LL << 15);

    // A glide of 24000 cents at shift 17 needs more than 32 bits.
    MEftTrnEg glide;
    // 24000 << 17 is 3145728000, above the signed 32-bit maximum of 2147483647. The ramp steps by
    // 24000 / 3 = 8000.
    glide.SetShift (17);
    glide.Ramp (-12000, 12000, 0, 3);
    glide.SetReleaseLength (3);
    std::vector<std::int16_t> wide (3);
    glide.RenderRelease (wide.data(), 3);
    EXPECT_EQ (std::vector<int> (wide.begin(), wide.end()), (std::vector<int> { -12000, -4000, 4000 }));

    // The offset moves a running ramp without restarting it.
    MEftTrnEg moved;
    moved.Ramp (0, 100, 0, 4);
    moved.SetReleaseLength (4);
    moved.RenderRelease (buffer.data(), 2);
    // The ramp has given 0 and 25 so far. Its next values, 50 and 75, come out with the new offset
    // added.
    moved.SetOffset (1000);
    moved.RenderRelease (buffer.data(), 2);
    EXPECT_EQ (buffer[0], 1050);
    EXPECT_EQ (buffer[1], 1075);
}

// Long ramps rendered in blocks give what stepping them one sample at a
// time gives: runs within 32 bits, runs that leave them, and runs past the
// 16-bit signal's ends, which clamp.
TEST (MEftTrnEgTest, LongRampsInBlocksMatchSampleBySample)
{
    const struct
    {
        const char* what;
        // At shift 17 a signed 32-bit accumulator ends at the value 16384, which the third ramp
        // passes about sample 246 of 300. The fourth climbs from 31000 to 33767 with its offset
        // and the fifth falls from -21000 to -33768, so both cross the 16-bit limits on the way.
        int from, to, offset, samples, shift;
    } ramps[] {
        { "a release to silence", 0, 7680, 0, 1000, 15 },
        { "a falling ramp", 5000, -3000, 200, 777, 15 },
        { "an accumulator past 32 bits", 0, 20000, 0, 300, 17 },
        { "a ramp over the signal's top", 30000, 32767, 1000, 200, 15 },
        { "a ramp under the signal's bottom", -20000, -32768, -1000, 200, 15 },
    };

    for (const auto& r : ramps)
    {
        for (const int block : { 1, 7, 8, 64, 513 })
        {
            SCOPED_TRACE (testing::Message() << r.what << ", blocks of " << block);
            MEftTrnEg stepped, blocked;

            for (auto* ramp : { &stepped, &blocked })
            {
                ramp->SetShift (r.shift);
                ramp->Ramp (r.from, r.to, r.offset, r.samples);
                ramp->SetReleaseLength (r.samples);
            }

            std::vector<int> expected;
            for (int i = 0; i < r.samples; ++i)
                expected.push_back (stepped.StepRamp());

            std::vector<int> got;
            std::vector<std::int16_t> buffer (static_cast<size_t> (block));
            for (int done = 0; done < r.samples; done += block)
            {
                const int n = std::min (block, r.samples - done);
                blocked.RenderRelease (buffer.data(), n);
                got.insert (got.end(), buffer.begin(), buffer.begin() + n);
            }

            EXPECT_EQ (got, expected);
            // Equal samples could still hide a different state, which would show in whatever is
            // rendered next.
            EXPECT_EQ (blocked.GetAccumulator(), stepped.GetAccumulator());
            EXPECT_EQ (blocked.GetOutput(), stepped.GetOutput());
            EXPECT_EQ (blocked.GetRemaining(), stepped.GetRemaining());
        }
    }
}

// The volume envelope's attack table, attack and finishing.
TEST (MEftTrnEgTest, VolumeEnvelopeAttacksThroughItsTable)
{
    const auto& table = MEftTrnEgVol::AttackTable();
    EXPECT_EQ (table[0], 4968);
    EXPECT_EQ (table[1279], 0);
    EXPECT_EQ (table[1280], 0);

    MEftTrnEgVol volume;
    volume.SetShift (15);
    // The first argument, 8, is added to the output throughout; 100 is the attack's length and 200
    // the sustain.
    volume.Start (8, 0, 100, 0, 0, 200);
    std::vector<std::int16_t> buffer (101);
    volume.Render (buffer.data(), 101);
    EXPECT_EQ (buffer[0], 4968 + 8);
    // The attack walks the table by a fixed-point step of (1280 << 15) / 100 = 419430, about 12.8
    // entries a sample. At sample 99 that is 41523570 >> 15, entry 1267.
    EXPECT_EQ (buffer[99], table[static_cast<size_t> (99 * ((1280LL << 15) / 100) >> 15)] + 8);
    EXPECT_EQ (buffer[100], 200 + 8) << "the sustain lies its amount below the peak 0";
    EXPECT_FALSE (volume.IsFinished());

    volume.Release (10);
    std::vector<std::int16_t> release (20);
    EXPECT_EQ (volume.RenderRelease (release.data(), 20), 1);
    EXPECT_EQ (release[0], 208) << "the release starts where the sustain was";
    // Larger values are quieter, with silence at 7680. Nine of ten steps from about 200 lead to a
    // little over 6930.
    EXPECT_GT (release[9], 6900) << "and ends its ramp one step short of silence";
    EXPECT_EQ (release[19], release[9]) << "then holds its level";

    MEftTrnEgVol silent;
    silent.Start (0, 0, 0, 0, 0, 7680);
    silent.Render (buffer.data(), 4);
    EXPECT_TRUE (silent.IsFinished()) << "a sustain at silence finishes the note";
}

// The triangle LFO: its delay, its period and its stopped cases.
TEST (MEftTrnEgTest, LfoDelaysThenSwingsAroundItsOffset)
{
    MEftTrnLfo lfo;
    lfo.SetShift (15);
    lfo.SetOffset (100);
    lfo.SetQuarterPeriod (2);
    lfo.SetDelay (0);
    lfo.Start (10);
    // A quarter of 2 samples and an amplitude of 10 give steps of 5 and a period of 8 samples,
    // rising first.
    EXPECT_EQ (RenderedLfo (lfo, 10), (std::vector<int> { 100, 105, 110, 105, 100, 95, 90, 95, 100, 105 }));

    MEftTrnLfo delayed;
    delayed.SetQuarterPeriod (2);
    delayed.SetDelay (3);
    delayed.Start (10);
    // Three zeros are the delay; the fourth is the triangle's own first sample.
    EXPECT_EQ (RenderedLfo (delayed, 6), (std::vector<int> { 0, 0, 0, 0, 5, 10 }));

    struct TStopped
    {
        const char* what;
        int quarter, amplitude;
    };

    // Either zero keeps the LFO from running. Render then still writes the offset, while RenderAdd
    // leaves the buffer as it is, without even the offset.
    for (const auto& stopped : { TStopped { "amplitude 0", 2, 0 }, TStopped { "quarter period 0", 0, 10 } })
    {
        SCOPED_TRACE (stopped.what);
        MEftTrnLfo off;
        off.SetOffset (7);
        off.SetQuarterPeriod (stopped.quarter);
        off.Start (stopped.amplitude);
        EXPECT_FALSE (off.IsRunning());
        EXPECT_EQ (RenderedLfo (off, 3), (std::vector<int> { 7, 7, 7 }));
        std::vector<std::int16_t> sum { 1, 2 };
        off.RenderAdd (sum.data(), 2);
        EXPECT_EQ (sum[1], 2) << "a stopped LFO adds nothing";
    }
}

// Long LFO runs in blocks of any size give, written and added, what blocks
// of one sample give: across the delay, the quarters and half, a new
// amplitude taken at the next period, sums clamped at the signal's ends.
TEST (MEftTrnEgTest, LfoInBlocksMatchesSampleBySample)
{
    const struct
    {
        const char* what;
        // With the third case's offset and amplitude, 32000 + 2000 passes 32767 before the base of
        // 1000 is added, so Render has to clamp as well as RenderAdd.
        int offset, quarter, delay, amplitude, base;
    } cases[] {
        { "a vibrato after its delay", 0, 37, 50, 300, 0 },
        { "an odd quarter period", 2000, 5, 0, 1200, -700 },
        { "sums past the signal's top", 32000, 11, 3, 2000, 1000 },
    };

    for (const auto& c : cases)
    {
        for (const int block : { 3, 8, 64, 500 })
        {
            SCOPED_TRACE (testing::Message() << c.what << ", blocks of " << block);
            MEftTrnLfo single, blocked, singleAdd, blockedAdd;

            for (auto* lfo : { &single, &blocked, &singleAdd, &blockedAdd })
            {
                lfo->SetShift (15);
                lfo->SetOffset (c.offset);
                lfo->SetQuarterPeriod (c.quarter);
                lfo->SetDelay (c.delay);
                lfo->Start (c.amplitude);
            }

            constexpr int total = 1500;
            // The base is what RenderAdd adds to; Render must overwrite it.
            std::vector<std::int16_t> expected (total, static_cast<std::int16_t> (c.base));
            std::vector<std::int16_t> got = expected, expectedAdd = expected, gotAdd = expected;

            for (int i = 0; i < total; ++i)
            {
                // In the first case sample 700 lies 58 samples into a period of 148, so the new
                // amplitude arrives in mid-swing.
                if (i == 700)
                    for (auto* lfo : { &single, &singleAdd })
                        lfo->Start (c.amplitude / 2);

                single.Render (expected.data() + i, 1);
                singleAdd.RenderAdd (expectedAdd.data() + i, 1);
            }

            for (int done = 0; done < total; done += block)
            {
                int n = std::min (block, total - done);
                // A block that would run over sample 700 is cut there, so that the new amplitude
                // is given at the same sample as in the single steps.
                if (done < 700 && done + n > 700)
                    n = 700 - done;
                if (done == 700)
                    for (auto* lfo : { &blocked, &blockedAdd })
                        lfo->Start (c.amplitude / 2);

                blocked.Render (got.data() + done, n);
                blockedAdd.RenderAdd (gotAdd.data() + done, n);
                // Takes back what the loop's own step adds too much, so done moves on by n. With
                // blocks of 64, done is 640 and n is cut to 60: 640 - 4 + 64 = 700.
                done -= block - n;
            }

            EXPECT_EQ (got, expected);
            EXPECT_EQ (gotAdd, expectedAdd);
            EXPECT_EQ (blocked.GetAccumulator(), single.GetAccumulator());
            EXPECT_EQ (blocked.GetOutput(), single.GetOutput());
        }
    }
}
