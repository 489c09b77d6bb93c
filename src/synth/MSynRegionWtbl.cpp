#include "synth/MSynRegionWtbl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace
{
    // Vibrato delay in GS steps for every timecent value -12000..5000.
    const std::array<std::uint8_t, 17001>& VibratoDelayTable()
    {
        static const std::array<std::uint8_t, 17001> table = []
        {
            std::array<double, 128> curveMs {};

            for (int j = 0; j < 127; ++j)
                curveMs[static_cast<size_t> (j)] = 50000.0 / 12.0 * std::log10 (127.0 / (127.0 - j))
                                                   / ((127.0 - j) * 1.3 / 127.0 + 1.0);

            curveMs[127] = 10000.0;

            std::array<std::uint8_t, 17001> steps {};

            for (int t = -12000; t <= 5000; ++t)
            {
                const double ms = std::pow (2.0, t / 1200.0) * 1000.0;
                int value = 127;

                for (int j = 1; j <= 127; ++j)
                {
                    if (ms < curveMs[static_cast<size_t> (j)])
                    {
                        value = j - 1;
                        break;
                    }
                }

                steps[static_cast<size_t> (t + 12000)] = static_cast<std::uint8_t> (value);
            }

            return steps;
        }();

        return table;
    }

    // An envelope from the bank's eight generators starting at first.
    MSynRegionWtbl::TEnvelope EnvelopeFrom (const int* g, int first, int keyToHold, int keyToDecay)
    {
        MSynRegionWtbl::TEnvelope env;
        env.delay = g[first];
        env.attack = g[first + 1];
        env.hold = g[first + 2];
        env.decay = g[first + 3];
        env.sustain = g[first + 4];
        env.release = g[first + 5];

        // The bank scales around key 60; the voice scales from key 0.
        if (g[keyToHold] != 0)
        {
            env.hold += 60 * g[keyToHold];
            env.keyToHold = -128 * g[keyToHold];
        }

        if (g[keyToDecay] != 0)
        {
            env.decay += 60 * g[keyToDecay];
            env.keyToDecay = -128 * g[keyToDecay];
        }

        return env;
    }
}

// The values of a region that no generator has set.
void MSynRegionWtbl::Reset()
{
    *this = MSynRegionWtbl();
}

// Converts one merged zone into the voice's units.
int MSynRegionWtbl::Fill (const int* g, const int* inst, const TWtblSampleHeader& sample, const std::int16_t* data,
                          std::uint32_t dataCount, float rate)
{
    Reset();

    // Addresses: the instrument's offsets move the sample header's points;
    // offsets that disorder them give way to the header's own points.
    std::int64_t start = static_cast<std::int64_t> (sample.start) + inst[kGenStartOffset] + 32768LL * inst[kGenStartCoarse];
    std::int64_t end = static_cast<std::int64_t> (sample.end) + inst[kGenEndOffset] + 32768LL * inst[kGenEndCoarse];
    std::int64_t loopStart = static_cast<std::int64_t> (sample.loopStart) + inst[kGenLoopStartOffset]
                             + 32768LL * inst[kGenLoopStartCoarse];
    std::int64_t loopEnd = static_cast<std::int64_t> (sample.loopEnd) + inst[kGenLoopEndOffset]
                           + 32768LL * inst[kGenLoopEndCoarse];

    if (start > loopStart || loopStart > loopEnd || loopEnd > end || start > sample.end || end < sample.start)
    {
        start = sample.start;
        end = sample.end;
        loopStart = sample.loopStart;
        loopEnd = sample.loopEnd;
    }

    // Nothing may be read outside the bank's sample data.
    if (data == nullptr || start < 0 || start > end || end > dataCount || loopStart < 0 || loopStart > dataCount
        || loopEnd < 0 || loopEnd > dataCount)
        return 1;

    m_pStart = data + start;
    m_pEnd = data + end;
    m_pLoopStart = data + loopStart;
    m_pLoopEnd = data + loopEnd;

    const int modes = g[kGenSampleModes];
    m_loopMode = (modes & 3) == 3 ? 3 : ((modes & 3) == 1 ? 1 : 0);
    m_sampleWidth = 16;

    m_cutoff = GsCutoffSteps (g[kGenCutoff]) - 17;
    m_q = g[kGenQ];
    m_modLfoToCutoff = GsCutoffSteps (g[kGenModLfoToCutoff]);
    m_velocityToCutoff = 17;

    m_modLfoToPitch = g[kGenModLfoToPitch];
    m_modLfoToVolume = g[kGenModLfoToVolume];
    m_modLfoDelay = g[kGenModLfoDelay];
    m_modLfoQuarterPeriod = static_cast<int> (rate / std::max (0.001, 8.176 * std::pow (2.0, g[kGenModLfoFreq] / 1200.0))
                                              * 0.25);

    m_vibratoDepth = GsVibratoDepth (g[kGenVibLfoToPitch]);
    m_vibratoDelay = GsVibratoDelay (g[kGenVibLfoDelay]);
    m_vibratoRate = GsVibratoRate (8.176 * std::pow (2.0, g[kGenVibLfoFreq] / 1200.0));

    m_modEnv = EnvelopeFrom (g, kGenModEnvDelay, kGenKeyToModEnvHold, kGenKeyToModEnvDecay);
    m_modEnvToPitch = g[kGenModEnvToPitch];
    m_modEnvToCutoff = GsCutoffSteps (g[kGenModEnvToCutoff]);
    m_volEnv = EnvelopeFrom (g, kGenVolEnvDelay, kGenKeyToVolEnvHold, kGenKeyToVolEnvDecay);

    m_keyLow = g[kGenKeyRange] & 0xff;
    m_keyHigh = (g[kGenKeyRange] >> 8) & 0xff;
    m_velocityLow = g[kGenVelRange] & 0xff;
    m_velocityHigh = (g[kGenVelRange] >> 8) & 0xff;

    // A sample that gives no rate is taken to be recorded at the output rate.
    const double sampleRate = sample.sampleRate == 0 ? static_cast<double> (rate) : static_cast<double> (sample.sampleRate);
    const int rateCents = static_cast<int> (std::log10 (sampleRate / rate) / std::log10 (2.0) * -1200.0);
    m_tuning = g[kGenCoarseTune] * 100 + g[kGenFineTune] + sample.correction - rateCents;
    m_scaleTuning = g[kGenScaleTuning];
    m_rootKey = g[kGenRootKey] != -1 ? g[kGenRootKey] : (sample.originalKey < 128 ? sample.originalKey : 255);

    m_pan = std::clamp (g[kGenPan], -500, 500);
    m_attenuation = g[kGenAttenuation] * 4 / 10;
    m_exclusiveClass = g[kGenExclusiveClass];
    return 0;
}

// Key and velocity inside the region's ranges.
int MSynRegionWtbl::Match (int key, int velocity) const
{
    return key >= m_keyLow && key <= m_keyHigh && velocity >= m_velocityLow && velocity <= m_velocityHigh ? 0 : 23;
}

// The envelope time a voice uses at this key.
int MSynRegionWtbl::KeyScaledTime (int time, int scale, int key)
{
    return time + scale * key / 128;
}

// Cents to GS cutoff steps: 0 at 348.682 cents, 127 at 13332.676, signed.
int MSynRegionWtbl::GsCutoffSteps (double cents)
{
    const double magnitude = std::clamp (std::abs (cents), 348.682, 13332.676);
    // The guard keeps the top of the scale at 127 against rounding.
    const int steps = static_cast<int> ((magnitude - 348.682) * 127.0 / 12983.994 + 1e-9);
    return cents < 0 ? -steps : steps;
}

// Cents of vibrato depth to GS steps (the inverse of the voice's depth table).
int MSynRegionWtbl::GsVibratoDepth (double cents)
{
    if (cents < 0)
        return -GsVibratoDepth (-cents);

    if (cents < 93)
        return static_cast<int> (cents * 98.0 / 93.0 + 0.5);
    if (cents < 144)
        return static_cast<int> ((cents - 93) * 14.0 / 51.0 + 98 + 0.5);
    if (cents < 300)
        return static_cast<int> ((cents - 144) * 9.0 / 156.0 + 112 + 0.5);
    if (cents < 600)
        return static_cast<int> ((cents - 300) * 6.0 / 300.0 + 121 + 0.5);
    return 127;
}

// Vibrato frequency in Hz to GS rate steps.
int MSynRegionWtbl::GsVibratoRate (double hertz)
{
    if (hertz < 0)
        return 0;
    if (hertz < 9.51)
        return static_cast<int> (hertz * 96.0 / 9.51 + 0.5);
    if (hertz < 20.0)
        return static_cast<int> ((hertz - 9.51) * 31.0 / 10.49 + 96 + 0.5);
    return 127;
}

// Vibrato delay in timecents to GS delay steps.
int MSynRegionWtbl::GsVibratoDelay (int timecents)
{
    if (timecents <= -12000)
        return 0;
    if (timecents >= 5000)
        return 127;
    return VibratoDelayTable()[static_cast<size_t> (timecents + 12000)];
}
