// A loop run inside a ready file's callback whose turn finds more files
// ready than any turn before it: the outer turn goes on to its next
// callback. Without the room that inner turn moves the loop's list of the
// outer turn's callbacks, and the outer turn reads freed memory (the
// address check ends the process).

#include "platform/LoopTurnRoom.h"

#include "support/LoopUntil.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <sys/eventfd.h>
#include <unistd.h>

namespace
{
    // A file of the loop's, readable while its count is above zero; its
    // callback takes the count and does what it is given.
    class CReadyFile
    {
    public:
        explicit CReadyFile (std::function<void()> onReady = {}) :
            m_fd (eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC)), m_onReady (std::move (onReady))
        {
            juce::LinuxEventLoop::registerFdCallback (m_fd, [this] (int) {
                std::uint64_t count = 0;
                if (read (m_fd, &count, sizeof (count)) != static_cast<ssize_t> (sizeof (count)))
                    return;
                ++m_calls;
                if (m_onReady)
                    m_onReady();
            });
        }

        ~CReadyFile()
        {
            juce::LinuxEventLoop::unregisterFdCallback (m_fd);
            close (m_fd);
        }

        CReadyFile (const CReadyFile&) = delete;
        CReadyFile& operator= (const CReadyFile&) = delete;

        // Readable from now until the callback runs.
        void MakeReady() const
        {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = write (m_fd, &one, sizeof (one));
        }

        int Calls() const { return m_calls; }

    private:
        int m_fd;
        std::function<void()> m_onReady;
        int m_calls = 0;
    };
}

TEST (LoopTurnRoomTest, ANestedTurnWithMoreReadyFilesLeavesTheOuterTurnWhole)
{
    ASSERT_TRUE (WidenLoopTurns());
    EXPECT_TRUE (WidenLoopTurns()) << "a second call finds the room made";

    // More than any turn of this process has had before, with room to
    // spare for the files that are ready besides (the message queue's, the
    // X server's).
    constexpr int NESTED = LOOP_TURN_ROOM / 2;
    std::vector<std::unique_ptr<CReadyFile>> nested;
    for (int k = 0; k < NESTED; ++k)
        nested.push_back (std::make_unique<CReadyFile>());

    auto* messages = juce::MessageManager::getInstance();
    // The first file's callback runs a loop of its own (as a modal dialog
    // does), whose turn finds all the nested files ready.
    CReadyFile opener ([&nested, messages] {
        for (const auto& file : nested)
            file->MakeReady();
        messages->runDispatchLoopUntil (0);
    });
    // Made after it, on a higher descriptor: the turn, which goes by
    // descriptor, calls it after the opener.
    CReadyFile next;

    opener.MakeReady();
    next.MakeReady();
    messages->runDispatchLoopUntil (0);

    EXPECT_EQ (opener.Calls(), 1);
    ASSERT_TRUE (LoopUntil::Holds ([&] {
        if (next.Calls() == 0)
            return false;
        for (const auto& file : nested)
            if (file->Calls() == 0)
                return false;
        return true;
    }));
}
