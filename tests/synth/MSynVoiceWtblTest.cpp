#include "synth/MSynRegionsWtbl.h"
#include "synth/MSynVoiceInfo.h"
#include "synth/MSynVoiceTables.h"
#include "synth/MSynVoiceWtbl.h"
#include "synth/MWtblReader.h"
#include "support/Sf2Builder.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

using Sf2Builder::Bytes;
using Sf2Builder::Gen;
using Sf2Builder::SineBank;
using Sf2Builder::TBank;

namespace
{
    // One voice over the first region of a bank, with plain features: no
    // envelopes, LFOs or filter unless a case asks for them.
    struct TVoiceRig
    {
        Bytes image;
        MWtblReader reader;
        MSynRegionsWtbl regions;
        MSynVoiceInfo info;
        MSynVoiceWtbl voice { 2, 4 };
        std::vector<float> voiceBuffer = std::vector<float> (4096);
        std::vector<std::int16_t> modulation = std::vector<std::int16_t> (4096);

        explicit TVoiceRig (const TBank& bank) : image (bank.Build())
        {
            EXPECT_EQ (reader.LoadFromMemory (image.data(), static_cast<int> (image.size())), 0);
            EXPECT_EQ (regions.Init(), 0);
            EXPECT_EQ (regions.LoadProgram (&reader, 0, 0, 0, 0), 0);
            EXPECT_EQ (voice.Init(), 0);
            voice.SetBuffers (voiceBuffer.data(), modulation.data());
            info.pitchMask = 0;
            info.amplitudeMask = 0;
            info.filterMask = 0;
        }

        // Starts the key and renders n samples of the oscillator.
        std::vector<float> Play (int key, int n)
        {
            info.key = key;
            voice.NoteOnRegion (&info, regions.GetRegion (0));
            voice.RenderOscillator (n);
            return { voiceBuffer.begin(), voiceBuffer.begin() + n };
        }
    };

    // The sine bank's sample at an index of its looping 100-sample period.
    float SineAt (const TBank& bank, int index)
    {
        return bank.data[static_cast<size_t> (index % 100)];
    }

    TBank SineBankWith (std::function<void (TBank&)> change)
    {
        TBank bank = SineBank();
        change (bank);
        return bank;
    }
}

// The pitch tables at their anchors and ends.
TEST (MSynVoiceWtblTest, PitchAndAmplitudeTables)
{
    EXPECT_EQ (MSynVoiceWtbl::PitchStep (0), 16384);
    EXPECT_EQ (MSynVoiceWtbl::PitchStep (1200), 32768);
    EXPECT_EQ (MSynVoiceWtbl::PitchStep (20000), MSynVoiceWtbl::PitchStep (12000));
    EXPECT_EQ (MSynVoiceWtbl::PitchStep (-20000), MSynVoiceWtbl::PitchStep (-12000));
    EXPECT_FLOAT_EQ (MSynVoiceWtbl::Amplitude (0) * 32767.0f, 1.0f);
    EXPECT_FLOAT_EQ (MSynVoiceWtbl::Amplitude (-9000), MSynVoiceWtbl::Amplitude (-7680));
    EXPECT_EQ (MSynVoiceWtbl::Amplitude (23041), 0.0f) << "past the table is silence";
    EXPECT_GT (MSynVoiceWtbl::Amplitude (23040), 0.0f);
}

// The oscillator reads the sample at the pitch of key, root key and tuning.
TEST (MSynVoiceWtblTest, PlaysTheSampleAtItsPitch)
{
    struct TPitchCase
    {
        const char* what;
        std::function<void (TBank&)> change;
        int key;
        int stride;     // samples of the period per output sample
    };

    const TPitchCase cases[] {
        { "the root key plays one sample per output sample", [] (TBank&) {}, 60, 1 },
        { "an octave up skips every second sample", [] (TBank&) {}, 72, 2 },
        { "scale tuning 0 plays every key at the root pitch",
          [] (TBank& b) { b.instruments[0].zones[0].gens.insert (b.instruments[0].zones[0].gens.begin(), Gen (56, 0)); }, 72, 1 },
        { "root key 255 plays every key at its tuning alone", [] (TBank& b) { b.samples[0].key = 255; }, 30, 1 },
        { "a sample at half the rate is read at half speed", [] (TBank& b) { b.samples[0].rate = 22050; }, 72, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const TBank bank = SineBankWith (c.change);
        TVoiceRig rig (bank);
        const auto out = rig.Play (c.key, 300);

        for (int i = 0; i < 300; ++i)
            ASSERT_EQ (out[static_cast<size_t> (i)], SineAt (bank, i * c.stride)) << "sample " << i;
    }
}

// Loops, ends and pitches beyond the table.
TEST (MSynVoiceWtblTest, LoopsEndsAndExtremePitches)
{
    const TBank oneSampleLoop = SineBankWith ([] (TBank& b)
    {
        b.samples[0].loopStart = 50;
        b.samples[0].loopEnd = 51;
    });
    TVoiceRig loopRig (oneSampleLoop);
    auto out = loopRig.Play (60, 200);

    for (int i = 0; i < 200; ++i)
        ASSERT_EQ (out[static_cast<size_t> (i)], SineAt (oneSampleLoop, std::min (i, 50))) << "sample " << i;

    const TBank once = SineBankWith ([] (TBank& b) { b.instruments[0].zones[0].gens[0] = Gen (54, 0); });
    TVoiceRig onceRig (once);
    out = onceRig.Play (60, 150);
    EXPECT_EQ (out[99], SineAt (once, 99));

    for (int i = 100; i < 150; ++i)
        ASSERT_EQ (out[static_cast<size_t> (i)], 0.0f) << "after the end, sample " << i;

    EXPECT_EQ (onceRig.voice.GetState(), MSynVoice::kIdle);

    // Scale tuning 1200 over 60 keys is 72000 cents: far past the table,
    // which then plays its end step, as a pitch of 12000 cents does.
    const TBank steep = SineBankWith ([] (TBank& b)
    {
        b.instruments[0].zones[0].gens.insert (b.instruments[0].zones[0].gens.begin(), Gen (56, 1200));
    });
    TVoiceRig steepRig (steep);
    out = steepRig.Play (120, 50);
    EXPECT_EQ (steepRig.voice.GetBasePitch(), 72000);

    const TBank tableEnd = SineBankWith ([] (TBank& b)
    {
        b.instruments[0].zones[0].gens.insert (b.instruments[0].zones[0].gens.begin(), Gen (51, 120));
    });
    TVoiceRig endRig (tableEnd);
    EXPECT_EQ (endRig.Play (60, 50), out);
    EXPECT_EQ (endRig.voice.GetBasePitch(), 12000);
}

// The voice goes into each audible bus at the gain of the bus's level plus
// each sample's attenuation: through an attack and a decay (a new level
// every sample), in its sustain (one level for the block), a silent bus
// and a missing target left alone.
TEST (MSynVoiceWtblTest, MixesEachSampleAtItsBusesGain)
{
    const TBank bank = SineBankWith ([] (TBank& b)
    {
        auto& gens = b.instruments[0].zones[0].gens;
        gens.insert (gens.begin(), { Gen (34, -7000), Gen (36, -6000), Gen (37, 200) });   // short attack and decay, sustain 20 dB down
    });
    TVoiceRig rig (bank);
    rig.info.busAttenuation = { 0, 60, 960, 300 };
    rig.Play (60, 1);
    rig.voice.UpdateLevels (&rig.info);

    constexpr int n = 255;   // four samples at a time and three alone
    std::array<std::vector<float>, 4> buses;
    for (auto& bus : buses)
        bus.assign (n, 0.5f);

    for (int block = 0; block < 40; ++block)
    {
        SCOPED_TRACE (testing::Message() << "block " << block);
        const std::array<float*, 4> targets { buses[0].data(), buses[1].data(), buses[2].data(), nullptr };
        const std::array<std::vector<float>, 4> before = buses;
        rig.voice.RenderOscillator (n);
        rig.voice.MixOut (targets.data(), n);

        for (int bus = 0; bus < 4; ++bus)
        {
            const int level = rig.voice.GetBusAttenuation (bus);
            for (int j = 0; j < n; ++j)
            {
                const auto at = static_cast<size_t> (j);
                const float expected = targets[static_cast<size_t> (bus)] == nullptr || level >= MSynVoiceWtbl::kSilence
                                           ? before[static_cast<size_t> (bus)][at]
                                           : before[static_cast<size_t> (bus)][at]
                                                 + MSynVoiceWtbl::Amplitude (level + rig.modulation[at]) * rig.voiceBuffer[at];
                ASSERT_EQ (buses[static_cast<size_t> (bus)][at], expected) << "bus " << bus << ", sample " << j;
            }
        }
    }

    EXPECT_GE (rig.voice.GetBusAttenuation (2), MSynVoiceWtbl::kSilence) << "the reverb send is silent";
    EXPECT_EQ (rig.modulation[0], rig.modulation[n - 1]) << "the last blocks are in the sustain";
}

// A region whose cutoff lies below the velocity's 17 steps plays without
// its filter; one above it is filtered.
TEST (MSynVoiceWtblTest, LowCutoffRegionsPlayUnfiltered)
{
    struct TFilterCase
    {
        int cutoffCents;
        bool filtered;
    };

    for (const auto& c : { TFilterCase { 1500, false }, TFilterCase { 3000, true } })
    {
        SCOPED_TRACE (c.cutoffCents);
        const TBank bank = SineBankWith ([&c] (TBank& b)
        {
            b.instruments[0].zones[0].gens.insert (b.instruments[0].zones[0].gens.begin(), Gen (8, c.cutoffCents));
        });
        TVoiceRig rig (bank);
        rig.info.filterMask = 7;
        rig.Play (60, 100);
        rig.voice.RenderFilter (100);
        bool same = true;

        for (int i = 0; i < 100; ++i)
            same = same && rig.voiceBuffer[static_cast<size_t> (i)] == SineAt (bank, i);

        EXPECT_EQ (! same, c.filtered);
    }
}

// Portamento: a fifth above the source key starts 700 cents low and glides
// up to its own pitch.
TEST (MSynVoiceWtblTest, PortamentoGlidesFromTheSourceKey)
{
    TVoiceRig rig (SineBank());
    rig.info.portamentoOn = 1;
    rig.info.portamentoTime = 10;
    rig.info.portamentoSourceKey = 60;
    rig.Play (67, 1024);
    EXPECT_EQ (rig.voice.GetBasePitch(), 700);
    EXPECT_EQ (rig.modulation[0], 0) << "the glide starts at the source key's pitch";
    EXPECT_GT (rig.modulation[1023], rig.modulation[0]);
    EXPECT_TRUE (rig.voice.IsGliding());

    for (int block = 0; block < 200 && rig.voice.IsGliding(); ++block)
        rig.voice.RenderOscillator (1024);

    EXPECT_FALSE (rig.voice.IsGliding());
    const auto before = rig.voice.GetPosition();
    rig.voice.RenderOscillator (1000);
    // The position wraps in the 100-sample loop; count the steps instead.
    const double step = MSynVoiceWtbl::PitchStep (700) / 16384.0;
    EXPECT_NEAR (step, 1.4983, 0.0005);
    EXPECT_EQ ((before + static_cast<std::int64_t> (1000 * step + 0.5)) % 100, rig.voice.GetPosition() % 100);

    TVoiceRig plain (SineBank());
    plain.info.portamentoOn = 1;
    plain.info.portamentoTime = 0;
    plain.info.portamentoSourceKey = 60;
    plain.Play (67, 16);
    EXPECT_FALSE (plain.voice.IsGliding()) << "portamento time 0 does not glide";
}

// The timing tables made last stay after their last voice went, so that
// the synthesizer of the next score takes them instead of computing them
// again; a set of another rate takes their place, and forgetting the
// shared sets lets them go.
TEST (MSynVoiceWtblTest, LastTimingTablesOutliveTheirVoices)
{
    MSynVoiceTables::ForgetShared();
    std::weak_ptr<const MSynVoiceTables> made;
    {
        MSynVoiceWtbl voice { 2, 4 };
        ASSERT_EQ (voice.Init(), 0);
        ASSERT_EQ (voice.SetSampleRate (44100.0f), 0);
        made = MSynVoiceTables::ForRate (44100.0f);
    }
    ASSERT_FALSE (made.expired());
    EXPECT_EQ (MSynVoiceTables::ForRate (44100.0f), made.lock());

    std::weak_ptr<const MSynVoiceTables> other = MSynVoiceTables::ForRate (48000.0f);
    EXPECT_TRUE (made.expired());
    ASSERT_FALSE (other.expired());
    EXPECT_EQ (other.lock()->GetRate(), 48000.0f);

    MSynVoiceTables::ForgetShared();
    EXPECT_TRUE (other.expired());
}
