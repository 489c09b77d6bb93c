#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// An output stream whose bytes a thread of its own passes on to a target
// stream, so that making the bytes and what the target does with them
// (compressing them, for one) take place at the same time. Each write is
// copied (into a block written before, when there is one) and queued; while MAX_QUEUED writes wait, the next one waits for
// room. The target must outlive the pipe and is touched by nothing else
// until Close returns.
class CStreamPipe : public juce::OutputStream
{
public:
    static constexpr std::size_t MAX_QUEUED = 4;

    explicit CStreamPipe (juce::OutputStream& target);
    // Closes.
    ~CStreamPipe() override;

    CStreamPipe (const CStreamPipe&) = delete;
    CStreamPipe& operator= (const CStreamPipe&) = delete;

    // Waits until every byte has gone to the target and ends the thread;
    // whether the target took them all.
    bool Close();

    // Queues the bytes; false once the target has refused a write.
    bool write (const void* data, size_t size) override;
    // The bytes are passed on as they come; Close waits for them.
    void flush() override {}
    juce::int64 getPosition() override { return m_position; }
    bool setPosition (juce::int64) override { return false; }

private:
    // The thread: writes each queued block to the target in order.
    void Run();

    juce::OutputStream& m_target;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::vector<char>> m_queue;
    std::vector<std::vector<char>> m_spare;   // written blocks to fill again
    bool m_closing = false;
    std::atomic<bool> m_failed { false };
    juce::int64 m_position = 0;
    std::thread m_thread;
};
