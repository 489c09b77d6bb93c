#include "platform/CSilentAudioDevice.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

namespace
{
    std::atomic<CSilentAudioDevice*> gOpenSilentDevice { nullptr };
    constexpr int SILENT_OUTPUT_CHANNELS = 2;

    // Where resting clocks wait: every wake counts one up, so a clock that
    // read the count before its block knows whether a wake came since. A
    // wake takes the lock only while a clock waits: the audio thread of a
    // sound card wakes with every note it sends and must never wait on it.
    struct TClockWakes
    {
        std::mutex lock;
        std::condition_variable woken;
        std::atomic<std::uint64_t> count { 0 };
        std::atomic<int> waiting { 0 };
    };

    TClockWakes& ClockWakes()
    {
        static TClockWakes wakes;
        return wakes;
    }

    // Set by the callback during a block on the thread that runs it.
    thread_local bool tRestAsked = false;
}

// The thread of StartClock: one block, then a wait of the block's length.
class CSilentAudioDevice::CClockThread : public juce::Thread
{
public:
    explicit CClockThread (CSilentAudioDevice& device) : juce::Thread ("Silent Audio Clock"), m_device (device) {}

    // Paces the blocks by the open rate; a block that runs late is not made
    // up. A block whose callback asks to rest is followed by a wait for a
    // wake, unless one came since the block began; the block after a wake
    // runs at once.
    void run() override
    {
        while (! threadShouldExit())
        {
            const auto wakesBefore = ReadWakes();
            tRestAsked = false;
            const auto started = juce::Time::getMillisecondCounterHiRes();
            m_device.RenderBlocks (1);

            if (std::exchange (tRestAsked, false))
            {
                WaitForWake (wakesBefore);
                continue;
            }

            const int left = WaitAfterBlockMs (m_device.m_blockSize, m_device.m_sampleRate,
                                               juce::Time::getMillisecondCounterHiRes() - started);
            if (left > 0)
                wait (left);
        }
    }

    // Ends a wait for a wake as well as the pacing's wait.
    void Stop()
    {
        signalThreadShouldExit();
        notify();
        CSilentAudioDevice::WakeClocks();
        stopThread (-1);
    }

private:
    // The wakes counted so far.
    static std::uint64_t ReadWakes()
    {
        return ClockWakes().count.load();
    }

    // Until a wake after the count read, or until told to exit. Counted as
    // waiting before the count is looked at, so a wake either sees the
    // waiter and notifies under the lock, or is seen here.
    void WaitForWake (std::uint64_t wakesBefore)
    {
        auto& wakes = ClockWakes();
        std::unique_lock<std::mutex> held (wakes.lock);
        ++wakes.waiting;
        m_device.m_clockWaiting = true;
        wakes.woken.wait (held, [&] { return wakes.count.load() != wakesBefore || threadShouldExit(); });
        m_device.m_clockWaiting = false;
        --wakes.waiting;
    }

    CSilentAudioDevice& m_device;
};

// Closed, at 44100 Hz and 512 samples until opened otherwise.
CSilentAudioDevice::CSilentAudioDevice (bool keepsTime)
    : juce::AudioIODevice (DEVICE_NAME, TYPE_NAME), m_keepsTime (keepsTime)
{
}

// The clock stops before the callback could reach a deleted device.
CSilentAudioDevice::~CSilentAudioDevice()
{
    close();
}

// Two outputs, named as a stereo pair.
juce::StringArray CSilentAudioDevice::getOutputChannelNames()
{
    return { "Left", "Right" };
}

// No inputs.
juce::StringArray CSilentAudioDevice::getInputChannelNames()
{
    return {};
}

// Every usual rate (the device manager offers only these); open itself
// takes any other as well.
juce::Array<double> CSilentAudioDevice::getAvailableSampleRates()
{
    return { 8000.0, 11025.0, 16000.0, 22050.0, 24000.0, 32000.0, 44100.0, 48000.0,
             88200.0, 96000.0, 176400.0, 192000.0 };
}

// Every usual block size (the device manager offers only these); open
// itself takes any other as well.
juce::Array<int> CSilentAudioDevice::getAvailableBufferSizes()
{
    return { 16, 32, 64, 128, 256, 441, 480, 512, 960, 1024, 2048, 4096 };
}

// 512 samples.
int CSilentAudioDevice::getDefaultBufferSize()
{
    return 512;
}

// Takes the rate and size asked for (the defaults for 0) and the output
// channels; never fails.
juce::String CSilentAudioDevice::open (const juce::BigInteger&, const juce::BigInteger& outputChannels,
                                       double sampleRate, int bufferSizeSamples)
{
    close();
    m_sampleRate = sampleRate > 0.0 ? sampleRate : 44100.0;
    m_blockSize = bufferSizeSamples > 0 ? bufferSizeSamples : getDefaultBufferSize();
    m_outputChannels = outputChannels;
    m_outputChannels.setRange (SILENT_OUTPUT_CHANNELS, m_outputChannels.getHighestBit() + 1, false);
    m_output.setSize (SILENT_OUTPUT_CHANNELS, m_blockSize);
    m_output.clear();
    m_isOpen = true;
    gOpenSilentDevice = this;
    return {};
}

// Stops the callback and the clock; no longer the open device.
void CSilentAudioDevice::close()
{
    stop();

    if (gOpenSilentDevice == this)
        gOpenSilentDevice = nullptr;

    m_isOpen = false;
}

// Whether open.
bool CSilentAudioDevice::isOpen()
{
    return m_isOpen;
}

// Tells the callback the device starts, then keeps it for the blocks to come;
// a device that keeps time runs its clock from here on.
void CSilentAudioDevice::start (juce::AudioIODeviceCallback* callback)
{
    if (! m_isOpen || callback == nullptr)
        return;

    stop();
    callback->audioDeviceAboutToStart (this);

    {
        const juce::ScopedLock sl (m_callbackLock);
        m_callback = callback;
    }

    if (m_keepsTime)
        StartClock();
}

// The clock stops and the callback is told, after no block runs any more.
void CSilentAudioDevice::stop()
{
    StopClock();
    juce::AudioIODeviceCallback* old = nullptr;

    {
        const juce::ScopedLock sl (m_callbackLock);
        old = m_callback;
        m_callback = nullptr;
    }

    if (old != nullptr)
        old->audioDeviceStopped();
}

// Whether a callback is started.
bool CSilentAudioDevice::isPlaying()
{
    const juce::ScopedLock sl (m_callbackLock);
    return m_callback != nullptr;
}

// Never an error.
juce::String CSilentAudioDevice::getLastError()
{
    return {};
}

// The open block size.
int CSilentAudioDevice::getCurrentBufferSizeSamples()
{
    return m_blockSize;
}

// The open rate.
double CSilentAudioDevice::getCurrentSampleRate()
{
    return m_sampleRate;
}

// 32-bit float.
int CSilentAudioDevice::getCurrentBitDepth()
{
    return 32;
}

// The output channels opened.
juce::BigInteger CSilentAudioDevice::getActiveOutputChannels() const
{
    return m_outputChannels;
}

// None.
juce::BigInteger CSilentAudioDevice::getActiveInputChannels() const
{
    return {};
}

// None.
int CSilentAudioDevice::getOutputLatencyInSamples()
{
    return 0;
}

// None.
int CSilentAudioDevice::getInputLatencyInSamples()
{
    return 0;
}

// One callback per block with cleared outputs, under the callback lock so
// that stop waits for a block under way.
int CSilentAudioDevice::RenderBlocks (int count)
{
    int done = 0;

    for (; done < count; ++done)
    {
        const juce::ScopedLock sl (m_callbackLock);

        if (m_callback == nullptr)
            break;

        m_output.clear();
        float* outputs[SILENT_OUTPUT_CHANNELS] = { m_output.getWritePointer (0), m_output.getWritePointer (1) };
        const juce::AudioIODeviceCallbackContext context;
        m_callback->audioDeviceIOCallbackWithContext (nullptr, 0, outputs, SILENT_OUTPUT_CHANNELS, m_blockSize, context);
    }

    return done;
}

// A clock thread of its own, when none runs.
void CSilentAudioDevice::StartClock()
{
    if (m_clock != nullptr)
        return;

    m_clock = std::make_unique<CClockThread> (*this);
    m_clock->startThread();
}

// The block's length less what the block took, rounded up to a whole
// millisecond; nothing once the block took its length or more.
int CSilentAudioDevice::WaitAfterBlockMs (int blockSize, double sampleRate, double blockTookMs)
{
    if (sampleRate <= 0.0)
        return 0;
    const double left = 1000.0 * blockSize / sampleRate - blockTookMs;
    return left > 0.0 ? static_cast<int> (std::ceil (left)) : 0;
}

// Joins the clock thread, however long its block takes.
void CSilentAudioDevice::StopClock()
{
    if (m_clock == nullptr)
        return;

    m_clock->Stop();
    m_clock = nullptr;
}

// Only the thread running the block reads it, right after the block.
void CSilentAudioDevice::RestUntilWoken()
{
    tRestAsked = true;
}

// Counted first; the lock and the notice only when a clock waits (taking
// the lock lets a clock between its look at the count and its wait reach
// the wait first).
void CSilentAudioDevice::WakeClocks()
{
    auto& wakes = ClockWakes();
    ++wakes.count;

    if (wakes.waiting.load() > 0)
    {
        { const std::lock_guard<std::mutex> held (wakes.lock); }
        wakes.woken.notify_all();
    }
}

// The device last opened and not closed since.
CSilentAudioDevice* CSilentAudioDevice::GetOpen()
{
    return gOpenSilentDevice;
}
