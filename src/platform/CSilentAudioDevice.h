#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>

// An audio output that makes no sound: it opens at any sample rate and block
// size it is asked for, and its callback runs only when someone drives it,
// a test through RenderBlocks or a plain thread of its own started with
// StartClock (one block per block's worth of real time). Device set-up, rate
// changes and the sequencer clock are thus tested with no sound card. A
// device made to keep time itself starts that clock whenever it is started:
// the program plays on it when the machine has no sound device that opens.
//
// While nothing can sound the clock need not run: a callback that knows
// its blocks will be silence until something wakes it says so during a
// block (RestUntilWoken), and the clock then waits for WakeClocks instead of
// running the next block. A wake runs the next block at once, so a note
// sent then starts no later than it would on a running clock.
class CSilentAudioDevice : public juce::AudioIODevice
{
public:
    static constexpr const char* DEVICE_NAME = "Silent Output";
    static constexpr const char* TYPE_NAME = "Silent";

    explicit CSilentAudioDevice (bool keepsTime = false);
    ~CSilentAudioDevice() override;

    juce::StringArray getOutputChannelNames() override;
    juce::StringArray getInputChannelNames() override;
    juce::Array<double> getAvailableSampleRates() override;
    juce::Array<int> getAvailableBufferSizes() override;
    int getDefaultBufferSize() override;
    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                       double sampleRate, int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override;
    void start (juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override;
    juce::String getLastError() override;
    int getCurrentBufferSizeSamples() override;
    double getCurrentSampleRate() override;
    int getCurrentBitDepth() override;
    juce::BigInteger getActiveOutputChannels() const override;
    juce::BigInteger getActiveInputChannels() const override;
    int getOutputLatencyInSamples() override;
    int getInputLatencyInSamples() override;

    // Runs the started callback for that many blocks of the open size, on
    // the calling thread; nothing when not started. Returns the blocks run.
    int RenderBlocks (int count);

    // Runs the callback on a thread of the device's own, one block each
    // block's length of real time, until StopClock or stop.
    void StartClock();
    // The clock's wait after a block that took blockTookMs: what is left of
    // the block's length, rounded up; none for a late block, which is not
    // made up (the clock never runs ahead of the time passed).
    static int WaitAfterBlockMs (int blockSize, double sampleRate, double blockTookMs);
    void StopClock();

    // Said by the callback during a block: every block from the next on
    // would be silence until WakeClocks, so the clock running this block
    // waits for that wake. On any other thread it has no effect.
    static void RestUntilWoken();
    // Any thread: every waiting clock runs its next block now, and a clock
    // told to rest during a block under way does not wait.
    static void WakeClocks();
    // Whether the clock waits for a wake (nothing runs meanwhile).
    bool IsClockWaiting() const { return m_clockWaiting.load(); }

    // The open silent device, or null: what a test drives.
    static CSilentAudioDevice* GetOpen();

    // The last block rendered, channel by channel (for a test to look at).
    const juce::AudioBuffer<float>& GetLastBlock() const { return m_output; }

private:
    class CClockThread;

    juce::CriticalSection m_callbackLock;
    juce::AudioIODeviceCallback* m_callback = nullptr;
    juce::AudioBuffer<float> m_output;
    juce::BigInteger m_outputChannels;
    double m_sampleRate = 44100.0;
    int m_blockSize = 512;
    bool m_isOpen = false;
    bool m_keepsTime = false;
    std::unique_ptr<CClockThread> m_clock;
    std::atomic<bool> m_clockWaiting { false };
};
