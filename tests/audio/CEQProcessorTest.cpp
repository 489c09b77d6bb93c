// The built-in equalizer: its value mappings, its fifteen parameters, the
// sound of each band measured on the spectrum of a sine, and its settings
// saved and restored.

#include "app/ProgramGlobals.h"
#include "audio/CEQProcessor.h"
#include "audio/InternalPluginFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
    constexpr double kEqRate = 44100.0;
    constexpr int kEqLength = 16384;

    class CEQProcessorTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // The level in dB of one frequency in the second half of the samples
    // (after the filters settle), from one bin of a Hann-windowed transform.
    double EqToneLevelDb (const float* samples, double frequency, double rate)
    {
        const int from = kEqLength / 2, count = kEqLength / 2;
        double re = 0.0, im = 0.0;
        for (int i = 0; i < count; ++i)
        {
            const double window = 0.5 - 0.5 * std::cos (2.0 * M_PI * i / (count - 1));
            const double phase = 2.0 * M_PI * frequency * i / rate;
            re += samples[from + i] * window * std::cos (phase);
            im -= samples[from + i] * window * std::sin (phase);
        }
        return 20.0 * std::log10 (std::sqrt (re * re + im * im) + 1e-12);
    }

    // The change in dB the equalizer makes to a sine of the frequency on
    // the channel (both channels carry it).
    double EqGainAt (CEQProcessor& eq, double frequency, int channel = 0, double rate = kEqRate)
    {
        juce::AudioBuffer<float> buffer (2, kEqLength);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kEqLength; ++i)
                buffer.setSample (c, i, 0.25f * (float) std::sin (2.0 * M_PI * frequency * i / rate));
        const double before = EqToneLevelDb (buffer.getReadPointer (channel), frequency, rate);

        eq.prepareToPlay (rate, kEqLength);
        juce::MidiBuffer midi;
        for (int start = 0; start < kEqLength; start += 512)
        {
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, 512);
            eq.processBlock (block, midi);
        }
        return EqToneLevelDb (buffer.getReadPointer (channel), frequency, rate) - before;
    }
}

// Frequency runs from 20 Hz to 20 kHz and Q from 0.1 to 10 whatever the
// device rate; the value of each parameter is clamped and stored, and
// indices outside the fifteen are ignored.
TEST_F (CEQProcessorTest, ValuesMapOntoFrequencyAndQ)
{
    EXPECT_FLOAT_EQ (CEQProcessor::FrequencyOfValue (0.0f), 20.0f);
    EXPECT_FLOAT_EQ (CEQProcessor::FrequencyOfValue (1.0f), 20000.0f);
    EXPECT_NEAR (CEQProcessor::QOfValue (0.0f), 0.1f, 1e-6);
    EXPECT_NEAR (CEQProcessor::QOfValue (0.5f), 1.0f, 1e-6);
    EXPECT_NEAR (CEQProcessor::QOfValue (1.0f), 10.0f, 1e-5);

    CEQProcessor eq;
    eq.SetParameter (4 * 3 + 1, 0.5f);
    for (const double rate : { 22050.0, 48000.0, 96000.0 })
    {
        eq.prepareToPlay (rate, 512);
        EXPECT_NEAR (eq.GetFilter (0, 4).m_q.load(), 1.0f, 1e-6) << rate;
        EXPECT_NEAR (eq.GetFilter (1, 4).m_q.load(), 1.0f, 1e-6) << rate;
    }

    eq.SetParameter (3, 1.5f);
    EXPECT_FLOAT_EQ (eq.GetParameter (3), 1.0f);
    EXPECT_FLOAT_EQ (eq.GetFilter (1, 1).m_frequency.load(), 20000.0f);
    eq.SetParameter (15, 0.3f);
    eq.SetParameter (-1, 0.3f);
    EXPECT_EQ (eq.GetParameter (15), 0.0f);
    EXPECT_EQ (eq.GetParameter (-1), 0.0f);
}

// Fifteen parameters, each named after its band and knob, reached through
// the framework's parameter objects as a host reaches them.
TEST_F (CEQProcessorTest, FifteenParametersWithTheirOwnNames)
{
    CEQProcessor eq;
    const auto& parameters = eq.getParameters();
    ASSERT_EQ (parameters.size(), CEQProcessor::NUM_PARAMETERS);

    std::set<juce::String> names;
    for (auto* p : parameters)
        names.insert (p->getName (100));
    EXPECT_EQ ((int) names.size(), CEQProcessor::NUM_PARAMETERS);
    EXPECT_EQ (parameters[0]->getName (100), "Low Pass Freq");
    EXPECT_EQ (parameters[14]->getName (100), "Peak Gain");

    parameters[13]->setValue (0.25f);
    EXPECT_FLOAT_EQ (eq.GetParameter (13), 0.25f);
    EXPECT_NEAR (eq.GetFilter (0, 4).m_q.load(), CEQProcessor::QOfValue (0.25f), 1e-6);
}

// A new equalizer leaves low, middle and high sines within 1 dB.
TEST_F (CEQProcessorTest, ANewEqualizerIsNearlyFlat)
{
    for (const double frequency : { 100.0, 1000.0, 5000.0 })
    {
        CEQProcessor eq;
        EXPECT_LT (std::abs (EqGainAt (eq, frequency, 0)), 1.0) << frequency;
        EXPECT_LT (std::abs (EqGainAt (eq, frequency, 1)), 1.0) << frequency;
    }
}

// Every band acts on both channels: a band's setting moves the level of a
// sine where the band works by at least the amount given, the right way.
TEST_F (CEQProcessorTest, EveryBandActs)
{
    const struct { const char* name; int parameter; float value; double frequency; double atLeastDb; } cases[] = {
        { "low-pass down to 420 Hz cuts 5 kHz", 0, 0.02f, 5000.0, -12.0 },
        { "high-pass up to 5 kHz cuts 200 Hz", 3, 0.25f, 200.0, -12.0 },
        { "low shelf raised lifts 60 Hz", 8, 1.0f, 60.0, 3.0 },
        { "high shelf raised lifts 15 kHz", 11, 1.0f, 15000.0, 3.0 },
        { "peak raised lifts its own 1019 Hz", 14, 1.0f, 1019.0, 3.0 },
        { "peak lowered cuts its own 1019 Hz", 14, 0.1f, 1019.0, -6.0 },
    };

    for (const auto& c : cases)
        for (int channel = 0; channel < 2; ++channel)
        {
            CEQProcessor eq;
            eq.SetParameter (c.parameter, c.value);
            const double change = EqGainAt (eq, c.frequency, channel);
            if (c.atLeastDb > 0.0)
                EXPECT_GT (change, c.atLeastDb) << c.name << " channel " << channel;
            else
                EXPECT_LT (change, c.atLeastDb) << c.name << " channel " << channel;
        }
}

// A change made between blocks is heard in the next block, without a new
// preparation; a gain of 0 keeps the output finite.
TEST_F (CEQProcessorTest, AChangeIsHeardAtTheNextBlock)
{
    CEQProcessor eq;
    eq.prepareToPlay (kEqRate, 512);
    eq.SetParameter (14, 0.0f);

    juce::AudioBuffer<float> buffer (2, kEqLength);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kEqLength; ++i)
            buffer.setSample (c, i, 0.25f * (float) std::sin (2.0 * M_PI * 1019.0 * i / kEqRate));
    const double before = EqToneLevelDb (buffer.getReadPointer (0), 1019.0, kEqRate);
    juce::MidiBuffer midi;
    eq.processBlock (buffer, midi);

    for (int i = 0; i < kEqLength; ++i)
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i))) << i;
    EXPECT_LT (EqToneLevelDb (buffer.getReadPointer (0), 1019.0, kEqRate) - before, -20.0);
}

// The fifteen values survive a save and a restore into a new equalizer; an
// empty "EQSettings" of an older file gives a new equalizer's values, a
// missing value its default, and another element changes nothing.
TEST_F (CEQProcessorTest, SettingsSurviveSaveAndReload)
{
    CEQProcessor saved;
    for (int i = 0; i < CEQProcessor::NUM_PARAMETERS; ++i)
        saved.SetParameter (i, (float) (i + 1) / 17.0f);
    juce::MemoryBlock state;
    saved.getStateInformation (state);

    CEQProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    for (int i = 0; i < CEQProcessor::NUM_PARAMETERS; ++i)
        EXPECT_NEAR (restored.GetParameter (i), (float) (i + 1) / 17.0f, 1e-6) << i;
    EXPECT_NEAR (restored.GetFilter (1, 2).m_frequency.load(), CEQProcessor::FrequencyOfValue (7.0f / 17.0f), 1e-3);

    const auto restoreFrom = [] (CEQProcessor& eq, const juce::XmlElement& xml) {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        eq.setStateInformation (block.getData(), (int) block.getSize());
    };

    juce::XmlElement empty ("EQSettings");
    restoreFrom (restored, empty);
    for (int i = 0; i < CEQProcessor::NUM_PARAMETERS; ++i)
        EXPECT_FLOAT_EQ (restored.GetParameter (i), CEQProcessor::DefaultValue (i)) << i;

    juce::XmlElement partial ("eqsettings");
    partial.setAttribute ("gain4", 0.9);
    restoreFrom (restored, partial);
    EXPECT_FLOAT_EQ (restored.GetParameter (14), 0.9f);
    EXPECT_FLOAT_EQ (restored.GetParameter (12), CEQProcessor::DefaultValue (12));

    juce::XmlElement other ("ReverbSettings");
    other.setAttribute ("gain4", 0.1);
    restoreFrom (restored, other);
    EXPECT_FLOAT_EQ (restored.GetParameter (14), 0.9f);
}

// The internal format lists "Equalizer" and "Reverb" and makes them by name.
TEST_F (CEQProcessorTest, TheInternalFormatMakesTheBuiltInEffects)
{
    InternalPluginFormat format;
    const struct { int index; const char* name; const char* category; } rows[] = {
        { InternalPluginFormat::kEqualizer, "Equalizer", "Internal Equalizer" },
        { InternalPluginFormat::kReverb, "Reverb", "Internal Reverb" },
    };

    for (const auto& row : rows)
    {
        const auto& d = format.GetDescription (row.index);
        EXPECT_EQ (d.name, row.name);
        EXPECT_EQ (d.descriptiveName, row.name);
        EXPECT_EQ (d.category, row.category);
        EXPECT_EQ (d.version, "1.00");
        const auto made = format.CreateInstance (d);
        ASSERT_NE (made, nullptr) << row.name;
        EXPECT_EQ (made->getName(), row.name);
    }
}
