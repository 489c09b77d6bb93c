#include "platform/LoopTurnRoom.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <vector>

#include <sys/eventfd.h>
#include <unistd.h>

// A smaller hazard stays, which room cannot mend: the outer turn's walk
// keeps the end it started with, so after an inner turn that gathered fewer
// callbacks it goes on through entries the inner turn destroyed. What they
// point at is still alive while its file stays registered (the loop holds
// every registered callback), so the walk only calls some callbacks once
// more, and every callback of ours takes such a call without harm (its
// descriptor is read without blocking). It would read freed memory only if
// a file were unregistered inside a nested loop; the program's own file
// (the queue watch's) is unregistered only by the application's shutdown,
// after the loop has ended.
bool WidenLoopTurns()
{
    static bool widened = false;
    if (widened)
        return true;
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr || ! messages->isThisTheMessageThread())
        return false;

    std::vector<int> files;
    int called = 0;
    for (int k = 0; k < LOOP_TURN_ROOM; ++k)
    {
        const int fd = eventfd (1, EFD_NONBLOCK | EFD_CLOEXEC);
        if (fd < 0)
            break;
        files.push_back (fd);
        juce::LinuxEventLoop::registerFdCallback (fd, [&called] (int ready) {
            std::uint64_t count = 0;
            if (read (ready, &count, sizeof (count)) == static_cast<ssize_t> (sizeof (count)))
                ++called;
        });
    }

    // The framework's dispatch loop given no time runs exactly one turn,
    // which finds every one of these ready (with whatever else is).
    messages->runDispatchLoopUntil (0);

    for (const int fd : files)
    {
        juce::LinuxEventLoop::unregisterFdCallback (fd);
        close (fd);
    }
    widened = called == LOOP_TURN_ROOM;
    return widened;
}
