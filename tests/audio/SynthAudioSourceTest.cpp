// The metronome's sampler rendered offline: clicks at 120 quarters a
// minute start 500 ms apart, and note 74 plays the click sample at its own
// pitch, faded in over 0.1 s, at twice the voices' gain.

#include "app/ProgramGlobals.h"
#include "audio/Metronome.h"
#include "audio/SynthAudioSource.h"
#include "prefs/TPrefs.h"
#include "render/BundledResources.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
    constexpr int RATE = 44100;
    constexpr int BLOCK = 512;

    class SynthAudioSourceTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CreateMetronome();
            m_source = GetMetronomeSource();
            ASSERT_NE (m_source, nullptr);
            m_source->prepareToPlay (BLOCK, RATE);
            gPrefs.m_accentedPitch = 74;
            gPrefs.m_unaccentedPitch = 74;
            gPrefs.m_accentedDuration = 60;
            gPrefs.m_unaccentedDuration = 60;
        }
        void TearDown() override { ResetProgramGlobals(); }

        // Renders that many blocks, the clock ticking the metronome at 120
        // quarters a minute (960 ticks a second) before each; the left
        // channel, sample by sample.
        std::vector<float> Render (int blocks)
        {
            std::vector<float> left;
            juce::AudioBuffer<float> buffer (2, BLOCK);
            long long ticked = 0;
            for (int b = 0; b < blocks; ++b)
            {
                const long long due = static_cast<long long> (b + 1) * BLOCK * 960 / RATE;
                for (; ticked < due; ++ticked)
                    MetronomeTick();
                buffer.setSample (0, 0, 1.0f);   // the source clears what it is given
                m_source->getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, BLOCK));
                left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + BLOCK);
            }
            return left;
        }

        // The click resource's samples.
        static std::vector<float> ClickSamples()
        {
            int size = 0;
            const char* bytes = FindBundledResource (SynthAudioSource::CLICK_RESOURCE, size);
            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatReader> reader (
                wav.createReaderFor (new juce::MemoryInputStream (bytes, static_cast<size_t> (size), false), true));
            EXPECT_NE (reader, nullptr);
            if (reader == nullptr)
                return {};
            EXPECT_EQ (reader->sampleRate, RATE);
            EXPECT_EQ (reader->numChannels, 1u);
            EXPECT_EQ (reader->bitsPerSample, 16u);
            juce::AudioBuffer<float> samples (1, static_cast<int> (reader->lengthInSamples));
            reader->read (&samples, 0, samples.getNumSamples(), 0, true, false);
            return { samples.getReadPointer (0), samples.getReadPointer (0) + samples.getNumSamples() };
        }

        SynthAudioSource* m_source = nullptr;
    };

    // Where each click begins: the first sound after at least 100 ms of silence.
    std::vector<int> Onsets (const std::vector<float>& out)
    {
        std::vector<int> onsets;
        int silent = RATE;
        for (int i = 0; i < static_cast<int> (out.size()); ++i)
        {
            if (out[static_cast<size_t> (i)] != 0.0f)
            {
                if (silent >= RATE / 10)
                    onsets.push_back (i);
                silent = 0;
            }
            else
                ++silent;
        }
        return onsets;
    }

    TEST_F (SynthAudioSourceTest, ClicksStartHalfASecondApart)
    {
        SetMetronome (1920, 480, 0);
        const auto onsets = Onsets (Render (3 * RATE / BLOCK));
        ASSERT_EQ (onsets.size(), 6u);
        EXPECT_LT (onsets[0], BLOCK);
        for (size_t i = 1; i < onsets.size(); ++i)
            EXPECT_NEAR (onsets[i] - onsets[i - 1], RATE / 2, BLOCK) << i;
    }

    TEST_F (SynthAudioSourceTest, Note74PlaysTheSampleAtItsOwnPitchAndDoubleGain)
    {
        const auto click = ClickSamples();
        ASSERT_GT (click.size(), 1000u);
        size_t firstSound = 0;
        while (firstSound < click.size() && click[firstSound] == 0.0f)
            ++firstSound;

        SetMetronome (1920, 480, 0);
        const auto out = Render (8);
        const auto onsets = Onsets (out);
        ASSERT_EQ (onsets.size(), 1u);
        const size_t start = static_cast<size_t> (onsets[0]) - firstSound;

        // Sample for sample: the click times the attack ramp (0.1 s from 0)
        // times 2.
        int compared = 0;
        for (size_t i = 0; i < click.size() && start + i < out.size(); ++i)
        {
            if (std::abs (click[i]) < 0.01f)
                continue;
            const double envelope = static_cast<double> (i + 1) / (SynthAudioSource::CLICK_ATTACK_SECONDS * RATE);
            EXPECT_NEAR (out[start + i], 2.0 * envelope * click[i], 1e-4) << i;
            ++compared;
        }
        EXPECT_GT (compared, 500);
    }
}
