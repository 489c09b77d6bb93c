// The shell's waits: the dispatch loop runs the messages posted before it
// and those they post in turn, in order; the still pause runs none.

#include "platform/ShellWaits.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// A message waiting through a still pause is still waiting after it; one
// dispatch then runs it and a chain of messages that each post the next,
// in their order: it keeps dispatching while messages keep coming, rather
// than stopping once the queue it found is empty.
TEST (ShellWaits, DispatchRunsPendingMessagesAndThoseTheyPost)
{
    std::vector<int> ran;
    juce::MessageManager::callAsync ([&ran] { ran.push_back (0); });
    PauseMilliseconds (20);
    EXPECT_TRUE (ran.empty()) << "the still pause runs nothing";

    constexpr int CHAIN = 3;
    std::function<void (int)> post = [&ran, &post] (int link) {
        juce::MessageManager::callAsync ([&ran, &post, link] {
            ran.push_back (link);
            if (link < CHAIN)
                post (link + 1);
        });
    };
    post (1);
    // Each link is posted while the one before runs: the whole chain is
    // run in the dispatch's first turns, long before its time is up.
    DispatchMessagesFor (1000);
    EXPECT_EQ (ran, (std::vector<int> { 0, 1, 2, 3 }));
}
