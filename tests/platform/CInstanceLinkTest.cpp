// The hand-over of a second start's command line: it reaches a listening
// link, and a start finds out without waiting when nobody listens (no pipe,
// or a pipe an ended program left behind).

#include "platform/CInstanceLink.h"
#include "support/TestEnvironment.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    // Runs the message loop until the condition holds, at most ten seconds.
    template <typename Condition>
    bool InstanceLinkRunUntil (Condition condition)
    {
        const auto started = juce::Time::getMillisecondCounter();
        while (! condition() && juce::Time::getMillisecondCounter() - started < 10000)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        return condition();
    }
}

// Nobody listens on a missing pipe nor on one left behind; the line is not
// sent to either.
TEST (CInstanceLink, NobodyListensOnAMissingOrLeftPipe)
{
    const auto folder = TestEnvironment::MakeTempFolder ("instancelink");
    const auto missing = folder.getChildFile ("missing").getFullPathName();
    const auto left = folder.getChildFile ("left").getFullPathName();
    ASSERT_EQ (mkfifo ((left + "_in").toRawUTF8(), 0666), 0);
    ASSERT_EQ (mkfifo ((left + "_out").toRawUTF8(), 0666), 0);

    for (const auto& name : { missing, left })
    {
        EXPECT_FALSE (CInstanceLink::IsListenedTo (name)) << name;
        EXPECT_FALSE (CInstanceLink::SendToRunningInstance (name, "\"a.stvx\"")) << name;
    }
}

// A listening link (here one taking over a pipe left behind) is found and
// gets the line on the message thread; once it is gone nobody listens.
TEST (CInstanceLink, ListeningLinkGetsTheLine)
{
    const auto name = TestEnvironment::MakeTempFolder ("instancelink").getChildFile ("link").getFullPathName();
    ASSERT_EQ (mkfifo ((name + "_in").toRawUTF8(), 0666), 0);
    ASSERT_EQ (mkfifo ((name + "_out").toRawUTF8(), 0666), 0);

    juce::StringArray received;
    {
        CInstanceLink link (name, [&received] (const juce::String& line) { received.add (line); });
        ASSERT_TRUE (link.Listen());
        ASSERT_TRUE (InstanceLinkRunUntil ([&name] { return CInstanceLink::IsListenedTo (name); }));

        EXPECT_TRUE (CInstanceLink::SendToRunningInstance (name, "\"with space.stvx\""));
        EXPECT_TRUE (InstanceLinkRunUntil ([&received] { return received.size() == 1; }));
        EXPECT_EQ (received, juce::StringArray ("\"with space.stvx\""));
    }

    EXPECT_FALSE (CInstanceLink::IsListenedTo (name));
}
