#include "files/CStreamPipe.h"

// The thread starts at once and waits for bytes.
CStreamPipe::CStreamPipe (juce::OutputStream& target) : m_target (target)
{
    m_thread = std::thread ([this] { Run(); });
}

// Everything queued still goes out.
CStreamPipe::~CStreamPipe()
{
    Close();
}

// The closing is noted, the queue drained, the thread joined.
bool CStreamPipe::Close()
{
    if (m_thread.joinable())
    {
        {
            const std::lock_guard<std::mutex> hold (m_lock);
            m_closing = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    return ! m_failed;
}

// A copy joins the queue once there is room.
bool CStreamPipe::write (const void* data, size_t size)
{
    if (size == 0)
        return ! m_failed;
    std::vector<char> block;
    {
        const std::lock_guard<std::mutex> hold (m_lock);
        if (! m_spare.empty())
        {
            block = std::move (m_spare.back());
            m_spare.pop_back();
        }
    }
    block.assign (static_cast<const char*> (data), static_cast<const char*> (data) + size);
    {
        std::unique_lock<std::mutex> hold (m_lock);
        m_changed.wait (hold, [this] { return m_queue.size() < MAX_QUEUED; });
        m_queue.push_back (std::move (block));
    }
    m_changed.notify_all();
    m_position += static_cast<juce::int64> (size);
    return ! m_failed;
}

// Takes the blocks in order until the queue is empty and closed; a refused
// write is noted and the later blocks are dropped. A block written is kept
// for a later write to fill again (no new memory per block, and none freed
// on this thread that the writing thread took).
void CStreamPipe::Run()
{
    std::vector<char> block;
    for (;;)
    {
        {
            std::unique_lock<std::mutex> hold (m_lock);
            if (block.capacity() > 0 && m_spare.size() <= MAX_QUEUED)
                m_spare.push_back (std::move (block));
            block = {};
            m_changed.wait (hold, [this] { return ! m_queue.empty() || m_closing; });
            if (m_queue.empty())
                return;
            block = std::move (m_queue.front());
            m_queue.pop_front();
        }
        m_changed.notify_all();
        if (! m_failed)
        {
            try
            {
                if (! m_target.write (block.data(), block.size()))
                    m_failed = true;
            }
            catch (...)
            {
                m_failed = true;
            }
        }
    }
}
