/*
 * Builds small SoundFont images in memory, loads program 0 through the reader into a region list,
 * and checks the fields that the region ends up with. A table of cases supplies the zones, an
 * optional change to the sample and a check, and one runner takes each case from bank to regions.
 * That covers unit conversion, merging of preset and instrument zones, range intersection, and
 * sample bounds. A second test calls the region's static GS scales directly, with no bank at all.
 */
#include "synth/MSynRegionsWtbl.h"
#include "synth/MWtblReader.h"
#include "support/Sf2Builder.h"

#include <gtest/gtest.h>

#include <functional>

using Sf2Builder::Bytes;
using Sf2Builder::Gen;
using Sf2Builder::Range;
using Sf2Builder::SineBank;
using Sf2Builder::TBank;
using Sf2Builder::TGen;
using Sf2Builder::TSample;
using Sf2Builder::TZone;

namespace
{
    struct TRegionCase
    {
        const char* what;
        std::vector<TZone> presetZones;      // each ends with its instrument generator
        std::vector<TZone> instrumentZones;  // each ends with its sample generator
        // May be left empty when the sine bank's sample serves as it is.
        std::function<void (TSample&)> changeSample;
        std::function<void (const MSynRegionsWtbl&)> check;
    };

    // Takes the generators by value and appends the instrument link last, because SoundFont
    // ignores whatever follows it in a zone. Key ranges, which must come first, therefore stay at
    // the front. A global zone has no such link, so a case that needs one writes it out by hand.
    TZone PresetZone (std::vector<TGen> gens)
    {
        gens.push_back (Gen (kGenInstrument, 0));
        return { gens };
    }

    // Every zone made here is looped (sample modes 1) and plays sample 0. The sample link has to
    // close the zone, so a case's own generators go in front of it.
    TZone InstrumentZone (std::vector<TGen> gens)
    {
        gens.push_back (Gen (kGenSampleModes, 1));
        gens.push_back (Gen (kGenSampleId, 0));
        return { gens };
    }

    // Loads the sine bank with the case's zones and checks program 0.
    void RunRegionCase (const TRegionCase& c)
    {
        // The cases share one runner, so the trace is what tells which of them failed. A failed
        // ASSERT below leaves only this function, and the remaining cases still run.
        SCOPED_TRACE (c.what);
        TBank bank = SineBank();
        bank.presets[0].zones = c.presetZones;
        bank.instruments[0].zones = c.instrumentZones;

        // Calling an empty std::function throws, hence the test.
        if (c.changeSample)
            c.changeSample (bank.samples[0]);

        // Declared ahead of the reader and the regions, so the bytes are destroyed after both of
        // them.
        const Bytes image = bank.Build();
        MWtblReader reader;
        ASSERT_EQ (reader.LoadFromMemory (image.data(), static_cast<int> (image.size())), 0);
        MSynRegionsWtbl regions;
        ASSERT_EQ (regions.Init(), 0);
        ASSERT_EQ (regions.LoadProgram (&reader, 0, 0, 0, 0), 0);
        c.check (regions);
    }

    // Returns a value, which rules out ASSERT here, as that needs a void function. A wrong count
    // is recorded and the check goes on with region 0.
    const MSynRegionWtbl& Only (const MSynRegionsWtbl& regions)
    {
        EXPECT_EQ (regions.GetCount(), 1);
        return *regions.GetRegion (0);
    }
}

// Generators become voice units; preset and instrument zones merge by rule.
TEST (MSynRegionWtblTest, ConvertsGeneratorsToVoiceUnits)
{
    const TZone plainPreset = PresetZone ({});
    const TZone plainInstrument = InstrumentZone ({});

    const TRegionCase cases[] {
        { "the default cutoff 13500 cents is 127 steps stored as 110", { plainPreset }, { plainInstrument }, {},
          [] (const MSynRegionsWtbl& r)
          {
              EXPECT_EQ (Only (r).m_cutoff, 110);
              // The stored cutoff leaves out the velocity's share of 17 steps: 127 - 17 = 110. The
              // next case follows the same rule, 11 - 17 = -6, so a stored cutoff can be negative.
              EXPECT_EQ (Only (r).m_cutoff + Only (r).m_velocityToCutoff, 127);
          } },
        { "cutoff 1500 cents is 11 steps stored as -6", { plainPreset }, { InstrumentZone ({ Gen (kGenCutoff, 1500) }) },
          {}, [] (const MSynRegionsWtbl& r) { EXPECT_EQ (Only (r).m_cutoff, -6); } },
        { "initial attenuation 1440 is 576 cB", { plainPreset }, { InstrumentZone ({ Gen (kGenAttenuation, 1440) }) }, {},
          [] (const MSynRegionsWtbl& r) { EXPECT_EQ (Only (r).m_attenuation, 576); } },
        { "pan 0 is the centre", { plainPreset }, { InstrumentZone ({ Gen (kGenPan, 0) }) }, {},
          [] (const MSynRegionsWtbl& r) { EXPECT_EQ (Only (r).m_pan, 0); } },
        { "pan -500 is all left (tenths of a percent)", { plainPreset }, { InstrumentZone ({ Gen (kGenPan, -500) }) }, {},
          [] (const MSynRegionsWtbl& r) { EXPECT_EQ (Only (r).m_pan, -500); } },
        { "pan -1000 is held at all left", { plainPreset }, { InstrumentZone ({ Gen (kGenPan, -1000) }) }, {},
          [] (const MSynRegionsWtbl& r) { EXPECT_EQ (Only (r).m_pan, -500); } },
        { "the preset's pan 300 moves the instrument's 400 to all right", { PresetZone ({ Gen (kGenPan, 300) }) },
          { InstrumentZone ({ Gen (kGenPan, 400) }) }, {}, [] (const MSynRegionsWtbl& r) { EXPECT_EQ (Only (r).m_pan, 500); } },
        { "a sample recorded at 22050 Hz is tuned -1200 cents", { plainPreset }, { plainInstrument },
          [] (TSample& s) { s.rate = 22050; }, [] (const MSynRegionsWtbl& r) { EXPECT_EQ (Only (r).m_tuning, -1200); } },
        { "a sample rate of 0 is taken as the output rate", { plainPreset }, { plainInstrument },
          [] (TSample& s)
          {
              s.rate = 0;
              s.correction = -7;
          },
          [] (const MSynRegionsWtbl& r) { EXPECT_EQ (Only (r).m_tuning, -7); } },
        { "key to volume hold 100 with hold -12000", { plainPreset },
          { InstrumentZone ({ Gen (kGenVolEnvHold, -12000), Gen (kGenKeyToVolEnvHold, 100) }) }, {},
          [] (const MSynRegionsWtbl& r)
          {
              const auto& env = Only (r).m_volEnv;
              // Key 60 is the pivot of the scaling. Key 0 lies 60 keys below it and gains 60 * 100
              // = 6000, so -12000 becomes -6000, while key 60 itself leaves the time unchanged.
              EXPECT_EQ (MSynRegionWtbl::KeyScaledTime (env.hold, env.keyToHold, 0), -6000);
              EXPECT_EQ (MSynRegionWtbl::KeyScaledTime (env.hold, env.keyToHold, 60), -12000);
          } },
        { "the largest key scale of a long hold stays exact",
          { plainPreset }, { InstrumentZone ({ Gen (kGenVolEnvHold, 5000), Gen (kGenKeyToVolEnvHold, 1200) }) }, {},
          [] (const MSynRegionsWtbl& r)
          {
              const auto& env = Only (r).m_volEnv;
              // The scaled part is 1200 * 60 = 72000, more than 16 bits hold, so the sum must be
              // formed in a wider type and not clamped.
              EXPECT_EQ (MSynRegionWtbl::KeyScaledTime (env.hold, env.keyToHold, 0), 5000 + 72000);
          } },
        { "a preset key range 60..72 over an instrument's 0..59 gives no region",
          { PresetZone ({ Range (kGenKeyRange, 60, 72) }) }, { InstrumentZone ({ Range (kGenKeyRange, 0, 59) }) }, {},
          [] (const MSynRegionsWtbl& r) { EXPECT_EQ (r.GetCount(), 0); } },
        { "a preset key range 60..72 over 50..65 plays 60..65",
          { PresetZone ({ Range (kGenKeyRange, 60, 72) }) }, { InstrumentZone ({ Range (kGenKeyRange, 50, 65) }) }, {},
          [] (const MSynRegionsWtbl& r)
          {
              // The overlap takes the higher low key, 60 over 50, and the lower high key, 65 under
              // 72.
              EXPECT_EQ (Only (r).m_keyLow, 60);
              EXPECT_EQ (Only (r).m_keyHigh, 65);
              // Match returns 0 for a hit. A key outside the range gives 23, so the result must
              // not be read as a bool.
              EXPECT_EQ (Only (r).Match (65, 100), 0);
              EXPECT_EQ (Only (r).Match (66, 100), 23);
          } },
        { "a preset global zone's fine tune is added to every instrument zone",
          { { { Gen (kGenFineTune, 10) } }, plainPreset },
          { InstrumentZone ({ Gen (kGenFineTune, 5) }), InstrumentZone ({ Gen (kGenCoarseTune, 1) }) }, {},
          [] (const MSynRegionsWtbl& r)
          {
              // Stops the check before region 1 is read if a zone went missing.
              ASSERT_EQ (r.GetCount(), 2);
              // 10 from the preset's global zone plus 5. The second region gets the same 10 plus
              // one semitone, 100 cents, which makes 110.
              EXPECT_EQ (r.GetRegion (0)->m_tuning, 15);
              EXPECT_EQ (r.GetRegion (1)->m_tuning, 110);
          } },
        { "a preset-level start offset is ignored", { PresetZone ({ Gen (kGenStartOffset, 50) }) },
          { InstrumentZone ({ Gen (kGenStartOffset, 3) }) }, [] (TSample& s) { s.loopStart = 10; },
          [] (const MSynRegionsWtbl& r) { EXPECT_EQ (Only (r).m_pEnd - Only (r).m_pStart, 97); } },
        { "an end offset of +100 is ignored, one that passes the loop restores the sample's points",
          { plainPreset }, { InstrumentZone ({ Gen (kGenEndOffset, 100) }), InstrumentZone ({ Gen (kGenEndOffset, -50) }) },
          {},
          [] (const MSynRegionsWtbl& r)
          {
              ASSERT_EQ (r.GetCount(), 2);
              // Adding 100 would run past the 100-sample sine, so the end stays put. In the second
              // zone -50 would put the end at 50, inside the loop, and the full length comes back.
              EXPECT_EQ (r.GetRegion (0)->m_pEnd - r.GetRegion (0)->m_pStart, 100);
              EXPECT_EQ (r.GetRegion (1)->m_pEnd - r.GetRegion (1)->m_pStart, 100);
          } },
        { "an end offset inside the loop's end shortens a sample without loop points",
          { plainPreset }, { InstrumentZone ({ Gen (kGenEndOffset, -40) }) },
          [] (TSample& s) { s.loopEnd = 10; },
          [] (const MSynRegionsWtbl& r) { EXPECT_EQ (Only (r).m_pEnd - Only (r).m_pStart, 60); } },
        { "root key, scale tuning, exclusive class and loop mode", { plainPreset },
          { InstrumentZone ({ Gen (kGenRootKey, 72), Gen (kGenScaleTuning, 50), Gen (kGenExclusiveClass, 1) }) }, {},
          [] (const MSynRegionsWtbl& r)
          {
              EXPECT_EQ (Only (r).m_rootKey, 72);
              EXPECT_EQ (Only (r).m_scaleTuning, 50);
              EXPECT_EQ (Only (r).m_exclusiveClass, 1);
              // This 1 comes from InstrumentZone, not from the case's own generators.
              EXPECT_EQ (Only (r).m_loopMode, 1);
          } },
        { "without a root key the sample's pitch, and 255 when it has none", { plainPreset }, { plainInstrument },
          [] (TSample& s) { s.key = 200; }, [] (const MSynRegionsWtbl& r) { EXPECT_EQ (Only (r).m_rootKey, 255); } },
    };

    for (const auto& c : cases)
        RunRegionCase (c);
}

// The GS scales at their anchor points.
TEST (MSynRegionWtblTest, GsScalesMeetTheirAnchors)
{
    // The two anchors are about 12984 cents apart, some 102.2 cents a step. That agrees with the
    // 1500 cents of the first test: (1500 - 348.682) / 102.2 is 11.3, stored as 11 steps before
    // the velocity's share. Values beyond the ends are held at 127 either way.
    EXPECT_EQ (MSynRegionWtbl::GsCutoffSteps (348.682), 0);
    EXPECT_EQ (MSynRegionWtbl::GsCutoffSteps (13332.676), 127);
    EXPECT_EQ (MSynRegionWtbl::GsCutoffSteps (-13500), -127);
    EXPECT_EQ (MSynRegionWtbl::GsVibratoDepth (600), 127);
    // The depth curve is not a straight line, which would give about 20 here. The sign is carried
    // over, so the scale is symmetric around 0.
    EXPECT_EQ (MSynRegionWtbl::GsVibratoDepth (93), 98);
    EXPECT_EQ (MSynRegionWtbl::GsVibratoDepth (-93), -98);
    EXPECT_EQ (MSynRegionWtbl::GsVibratoRate (9.51), 96);
    EXPECT_EQ (MSynRegionWtbl::GsVibratoRate (25.0), 127);
    EXPECT_EQ (MSynRegionWtbl::GsVibratoDelay (-12000), 0);
    EXPECT_EQ (MSynRegionWtbl::GsVibratoDelay (5000), 127);

    // Starting at 0 also makes a negative first step fail.
    int previous = 0;
    for (int t = -12000; t <= 5000; t += 100)
    {
        const int delay = MSynRegionWtbl::GsVibratoDelay (t);
        // Equal neighbours are allowed because 171 times share at most the 128 steps from 0 to
        // 127. Only a step back is an error.
        EXPECT_GE (delay, previous) << "the delay steps grow with the time, at " << t;
        previous = delay;
    }
}
