// The silent output: the device manager opens it at any rate and block
// size, its callback runs only when driven (by the test or its own clock
// thread, paced by the block length, waiting while the callback rests),
// and stopping waits for a block under way.

#include "platform/CSilentAudioDevice.h"
#include "platform/CSilentAudioDeviceType.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace
{
    // Counts the blocks and samples it is given and what it is told.
    class CCountingCallback : public juce::AudioIODeviceCallback
    {
    public:
        void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs,
                                               int numSamples, const juce::AudioIODeviceCallbackContext&) override
        {
            ++blocks;
            samples += numSamples;
            channels = numOutputs;
            for (int c = 0; c < numOutputs; ++c)
                outputs[c][numSamples - 1] = 0.25f;
        }

        void audioDeviceAboutToStart (juce::AudioIODevice* device) override
        {
            rate = device->getCurrentSampleRate();
            ++starts;
        }

        void audioDeviceStopped() override { ++stops; }

        std::atomic<int> blocks { 0 }, samples { 0 }, channels { 0 }, starts { 0 }, stops { 0 };
        std::atomic<double> rate { 0.0 };
    };

    // Polls until the device's own thread makes the condition hold; a minute
    // only guards against a hang.
    template <typename Condition>
    bool SilentDeviceRunsUntil (Condition condition)
    {
        const auto started = juce::Time::getMillisecondCounter();
        while (! condition() && juce::Time::getMillisecondCounter() - started < 60000)
            juce::Thread::sleep (2);
        return condition();
    }

    // From its block restFrom on, asks the clock to rest after every block;
    // up to block wakeUntil it also wakes the clocks in the same block, as
    // a note sent while a block renders does.
    class CRestingCallback : public CCountingCallback
    {
    public:
        CRestingCallback (int restFrom, int wakeUntil) : m_restFrom (restFrom), m_wakeUntil (wakeUntil) {}

        void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                               int numOutputs, int numSamples,
                                               const juce::AudioIODeviceCallbackContext& context) override
        {
            CCountingCallback::audioDeviceIOCallbackWithContext (inputs, numInputs, outputs, numOutputs, numSamples, context);
            const int block = blocks;
            if (block >= m_restFrom)
                CSilentAudioDevice::RestUntilWoken();
            if (block >= m_restFrom && block <= m_wakeUntil)
                CSilentAudioDevice::WakeClocks();
        }

    private:
        const int m_restFrom, m_wakeUntil;
    };

    // Whether the condition came true within a generous bound (a failing
    // test ends instead of hanging).
    bool Eventually (const std::function<bool()>& condition)
    {
        for (int waited = 0; waited < 20000 && ! condition(); ++waited)
            juce::Thread::sleep (1);
        return condition();
    }
}

// The device manager opens it at every usual rate and size, and opening it
// directly takes any; blocks run only when rendered.
TEST (CSilentAudioDevice, OpensAtAnyRateAndBlockSizeAndRunsWhenDriven)
{
    juce::AudioDeviceManager manager;
    manager.addAudioDeviceType (std::make_unique<CSilentAudioDeviceType>());
    ASSERT_TRUE (manager.initialise (0, 2, nullptr, true).isEmpty());
    CCountingCallback callback;
    manager.addAudioCallback (&callback);

    for (const auto& [rate, size] : { std::pair<double, int> { 22050.0, 441 }, { 48000.0, 960 }, { 11025.0, 16 }, { 192000.0, 4096 } })
    {
        auto setup = manager.getAudioDeviceSetup();
        setup.sampleRate = rate;
        setup.bufferSize = size;
        ASSERT_TRUE (manager.setAudioDeviceSetup (setup, true).isEmpty()) << rate;
        auto* device = CSilentAudioDevice::GetOpen();
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->getCurrentSampleRate(), rate);
        EXPECT_EQ (device->getCurrentBufferSizeSamples(), size);
        EXPECT_EQ (callback.rate.load(), rate);

        const int before = callback.samples;
        EXPECT_EQ (device->RenderBlocks (3), 3);
        EXPECT_EQ (callback.samples - before, 3 * size);
        EXPECT_EQ (callback.channels, 2);
        EXPECT_EQ (device->GetLastBlock().getSample (1, size - 1), 0.25f);
    }

    manager.removeAudioCallback (&callback);
    const int blocks = callback.blocks;
    CSilentAudioDevice::GetOpen()->RenderBlocks (1);
    EXPECT_EQ (callback.blocks, blocks);
    manager.closeAudioDevice();
    EXPECT_EQ (CSilentAudioDevice::GetOpen(), nullptr);

    CSilentAudioDevice odd;
    odd.open ({}, 3, 12345.0, 33);
    EXPECT_EQ (odd.getCurrentSampleRate(), 12345.0);
    EXPECT_EQ (odd.getCurrentBufferSizeSamples(), 33);
}

// The clock waits what is left of a block's length after the block, so it
// never runs ahead of the time passed; a late block is not made up. Its
// thread runs blocks until stop, which joins it, so no block follows.
TEST (CSilentAudioDevice, ItsClockPacesBlocksByTheirLength)
{
    struct TCase { int blockSize; double rate; double tookMs; int waitMs; };
    const TCase cases[] = {
        { 480, 48000.0, 0.0, 10 },  { 480, 48000.0, 3.5, 7 },  { 480, 48000.0, 9.99, 1 },
        { 480, 48000.0, 10.0, 0 },  { 480, 48000.0, 25.0, 0 }, { 512, 44100.0, 0.0, 12 },
        { 64, 96000.0, 0.0, 1 },    { 480, 0.0, 0.0, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (CSilentAudioDevice::WaitAfterBlockMs (c.blockSize, c.rate, c.tookMs), c.waitMs)
            << c.blockSize << " at " << c.rate << " taking " << c.tookMs;

    CSilentAudioDevice device;
    device.open ({}, 3, 48000.0, 480);
    CCountingCallback callback;
    device.start (&callback);
    device.StartClock();
    EXPECT_TRUE (SilentDeviceRunsUntil ([&callback] { return callback.blocks >= 3; }));
    device.stop();
    const int blocks = callback.blocks;
    EXPECT_GE (blocks, 3);
    EXPECT_EQ (callback.starts, 1);
    EXPECT_EQ (callback.stops, 1);

    // A second clock of the same pacing runs three blocks: a first clock
    // still running would have run blocks meanwhile too.
    CSilentAudioDevice other;
    other.open ({}, 3, 48000.0, 480);
    CCountingCallback otherCallback;
    other.start (&otherCallback);
    other.StartClock();
    EXPECT_TRUE (SilentDeviceRunsUntil ([&otherCallback] { return otherCallback.blocks >= 3; }));
    other.stop();
    EXPECT_EQ (callback.blocks, blocks) << "no block after stop joined the clock";
}

// A device of a type made to keep time runs its blocks as soon as the
// device manager starts it, again after a change of rate reopens it, and
// not after it is closed; a plain one stays still until driven.
TEST (CSilentAudioDevice, OneThatKeepsTimeRunsFromItsStart)
{
    for (const bool keepsTime : { true, false })
    {
        juce::AudioDeviceManager manager;
        manager.addAudioDeviceType (std::make_unique<CSilentAudioDeviceType> (keepsTime));
        ASSERT_TRUE (manager.initialise (0, 2, nullptr, true).isEmpty());
        CCountingCallback callback;
        manager.addAudioCallback (&callback);

        // A device that keeps time is awaited until it runs a block; a
        // plain one is watched for a while, which a loaded machine only
        // lengthens.
        const auto runsWithin = [&callback, keepsTime] (int milliseconds) {
            const int before = callback.blocks;
            if (keepsTime)
                return SilentDeviceRunsUntil ([&callback, before] { return callback.blocks > before; });
            for (int waited = 0; waited < milliseconds && callback.blocks == before; waited += 10)
                juce::Thread::sleep (10);
            return callback.blocks > before;
        };

        EXPECT_EQ (runsWithin (keepsTime ? 60000 : 200), keepsTime) << keepsTime;

        auto setup = manager.getAudioDeviceSetup();
        setup.sampleRate = 22050.0;
        ASSERT_TRUE (manager.setAudioDeviceSetup (setup, true).isEmpty());
        EXPECT_EQ (runsWithin (keepsTime ? 60000 : 200), keepsTime) << keepsTime;

        manager.closeAudioDevice();
        const int closedAt = callback.blocks;
        for (int waited = 0; waited < 100; waited += 10)
            juce::Thread::sleep (10);
        EXPECT_EQ (callback.blocks, closedAt) << keepsTime << ": the close joined the clock thread";
        manager.removeAudioCallback (&callback);
    }
}

// A callback that rests makes the clock wait after that block instead of
// running the next; a wake within the block itself keeps it running, and a
// wake from another thread runs exactly one more block before the next
// wait. Blocks driven by the caller never wait, and stop ends a wait.
TEST (CSilentAudioDevice, ItsClockWaitsWhileTheCallbackRests)
{
    CSilentAudioDevice device;
    device.open ({}, 3, 48000.0, 480);
    CRestingCallback callback (3, 5);
    device.start (&callback);
    EXPECT_EQ (device.RenderBlocks (10), 10) << "driven blocks run on";
    callback.blocks = 0;

    device.StartClock();
    ASSERT_TRUE (Eventually ([&] { return device.IsClockWaiting(); }));
    EXPECT_EQ (callback.blocks, 6) << "blocks 3 to 5 rested and woke within themselves";

    for (const int next : { 7, 8 })
    {
        CSilentAudioDevice::WakeClocks();
        ASSERT_TRUE (Eventually ([&] { return callback.blocks >= next && device.IsClockWaiting(); }));
        EXPECT_EQ (callback.blocks, next);
    }

    device.stop();
    EXPECT_FALSE (device.IsClockWaiting());
    EXPECT_EQ (callback.stops, 1);
    EXPECT_EQ (callback.blocks, 8);
}
