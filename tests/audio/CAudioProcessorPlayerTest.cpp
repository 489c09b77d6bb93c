// The device callback's rest: a graph that has given exact silence for a
// while, with nothing playing, passes blocks without being run, and wakes
// for the very next block; anything that could sound keeps it running.

#include "audio/CAudioProcessorPlayer.h"
#include "platform/CSilentAudioDevice.h"
#include "render/CArtist.h"
#include "support/CStubPluginInstance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace
{
    constexpr double PLAYER_RATE = 44100.0;
    constexpr int PLAYER_BLOCK = 512;

    // Fills every block with a set level and counts the blocks it ran.
    class CLevelProcessor : public CStubPluginInstance
    {
    public:
        CLevelProcessor() : CStubPluginInstance ("Level") {}

        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
        {
            ++runs;
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), level, buffer.getNumSamples());
        }

        std::atomic<int> runs { 0 };
        float level = 0.0f;
    };

    class CAudioProcessorPlayerTest : public ::testing::Test
    {
    protected:
        CAudioProcessorPlayerTest()
        {
            m_device.open ({}, 3, PLAYER_RATE, PLAYER_BLOCK);
            m_player.setProcessor (&m_processor);
            m_player.audioDeviceAboutToStart (&m_device);
        }

        ~CAudioProcessorPlayerTest() override
        {
            gPlaying = false;
            m_player.audioDeviceStopped();
            m_player.setProcessor (nullptr);
        }

        // Blocks through the callback, with the given input level on two
        // input channels (none when null).
        void Render (int blocks, const float* inputLevel = nullptr)
        {
            juce::AudioBuffer<float> output (2, PLAYER_BLOCK);
            juce::AudioBuffer<float> input (2, PLAYER_BLOCK);
            if (inputLevel != nullptr)
                for (int channel = 0; channel < 2; ++channel)
                    juce::FloatVectorOperations::fill (input.getWritePointer (channel), *inputLevel, PLAYER_BLOCK);
            const juce::AudioIODeviceCallbackContext context;

            for (int i = 0; i < blocks; ++i)
                m_player.audioDeviceIOCallbackWithContext (inputLevel != nullptr ? input.getArrayOfReadPointers() : nullptr,
                                                           inputLevel != nullptr ? 2 : 0, output.getArrayOfWritePointers(), 2,
                                                           PLAYER_BLOCK, context);
            m_lastOutput.makeCopyOf (output);
        }

        // Blocks that make up the silence after which the graph may rest,
        // and a few more.
        static int BlocksToRest()
        {
            return (int) std::ceil (CAudioProcessorPlayer::REST_AFTER_SECONDS * PLAYER_RATE / PLAYER_BLOCK) + 3;
        }

        std::atomic<float> m_rate { (float) PLAYER_RATE };
        CAudioProcessorPlayer m_player { m_rate };
        CSilentAudioDevice m_device;
        CLevelProcessor m_processor;
        juce::AudioBuffer<float> m_lastOutput;
    };
}

// A silent graph that may rest stops being run once its silence has lasted,
// while the device's blocks go on as silence; a wake runs it for the very
// next block, and it rests again only after a new stretch of silence. A
// sound in that block goes out.
TEST_F (CAudioProcessorPlayerTest, ASilentGraphRestsAndWakesForTheNextBlock)
{
    m_player.SetMayRest (true);
    Render (BlocksToRest());
    ASSERT_TRUE (m_player.IsResting());
    const int runsAtRest = m_processor.runs.load();
    EXPECT_LT (runsAtRest, BlocksToRest());

    Render (100);
    EXPECT_EQ (m_processor.runs.load(), runsAtRest) << "a resting graph is not run";
    EXPECT_GE (m_player.GetRestedBlocks(), 100);

    m_processor.level = 0.25f;
    m_player.Wake();
    Render (1);
    EXPECT_FALSE (m_player.IsResting());
    EXPECT_EQ (m_processor.runs.load(), runsAtRest + 1);
    EXPECT_FLOAT_EQ (m_lastOutput.getSample (0, PLAYER_BLOCK - 1), 0.25f) << "the woken block sounds";

    // Silent again: the graph runs through a new stretch of silence first.
    m_processor.level = 0.0f;
    Render (2);
    EXPECT_EQ (m_processor.runs.load(), runsAtRest + 3);
    Render (BlocksToRest());
    EXPECT_TRUE (m_player.IsResting());
}

// What keeps the graph running however long it stays quiet: a graph that
// may not rest (it holds an outside plug-in), playback, a sounding input,
// and output that is faint but not zero.
TEST_F (CAudioProcessorPlayerTest, WhatMightSoundKeepsTheGraphRunning)
{
    struct TCase
    {
        const char* what;
        bool mayRest;
        bool playing;
        float input;        // with inputs when not 0
        float output;
    };
    const TCase cases[] = {
        { "may not rest", false, false, 0.0f, 0.0f },
        { "playing", true, true, 0.0f, 0.0f },
        { "input sounds", true, false, 1.0e-6f, 0.0f },
        { "faint tail", true, false, 0.0f, 1.0e-9f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        m_player.SetMayRest (c.mayRest);
        gPlaying = c.playing;
        m_processor.level = c.output;
        const int before = m_processor.runs.load();
        const int blocks = 4 * BlocksToRest();
        Render (blocks, c.input != 0.0f ? &c.input : nullptr);
        EXPECT_FALSE (m_player.IsResting());
        EXPECT_EQ (m_processor.runs.load(), before + blocks);
    }

    // With all of it gone the same graph rests.
    gPlaying = false;
    m_processor.level = 0.0f;
    m_player.SetMayRest (true);
    Render (BlocksToRest());
    EXPECT_TRUE (m_player.IsResting());
}
