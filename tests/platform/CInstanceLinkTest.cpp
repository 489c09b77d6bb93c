// The link between the running program and a second start: the message
// reaches a listening link and its answer comes back; a start finds out
// without waiting when nobody listens (no pipe, or a pipe an ended program
// left behind); one process at a time holds a name; the name tells users,
// home folders and displays apart.

#include "platform/CInstanceLink.h"
#include "support/ChildOpen.h"
#include "support/LoopUntil.h"
#include "support/TestEnvironment.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // Runs the message loop until the condition holds.
    template <typename Condition>
    bool InstanceLinkRunUntil (Condition condition)
    {
        return LoopUntil::Holds (condition);
    }

    // Whether every listener thread of this process sleeps in a wait with
    // no time limit (poll with -1, or ppoll with no time), as the system
    // tells of each thread's call in progress; false while one runs or
    // waits with a limit, and when there is no listener.
    bool ListenersSleepWithoutLimit()
    {
        int listeners = 0;
        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        {
            if (task.getChildFile ("comm").loadFileAsString().trim() != "Instance link")
                continue;
            ++listeners;
            const auto call = juce::StringArray::fromTokens (task.getChildFile ("syscall").loadFileAsString().trim(), " ", "");
            if (call.size() < 4)
                return false;
            const auto number = call[0].getIntValue();
            const auto limit = static_cast<juce::uint64> (call[3].substring (2).getHexValue64());
            const bool pollForever = number == 7 && static_cast<juce::int32> (limit & 0xffffffffu) == -1;
            const bool ppollForever = number == 271 && limit == 0;
            if (! pollForever && ! ppollForever)
                return false;
        }
        return listeners > 0;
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
        EXPECT_FALSE (CInstanceLink::Send (name, "/a.stvx", 1000).has_value()) << name;
    }
}

// A listening link (here one taking over a pipe left behind) is found,
// gets the message on the message thread and its answer goes back; between
// messages it sleeps with no time limit, and once it is gone nobody listens.
TEST (CInstanceLink, ListeningLinkAnswersTheMessage)
{
    const auto name = TestEnvironment::MakeTempFolder ("instancelink").getChildFile ("link").getFullPathName();
    ASSERT_EQ (mkfifo ((name + "_in").toRawUTF8(), 0666), 0);
    ASSERT_EQ (mkfifo ((name + "_out").toRawUTF8(), 0666), 0);

    juce::StringArray received;
    {
        CInstanceLink link (name, [&received] (const juce::String& message) {
            received.add (message);
            return "taken " + juce::String (received.size());
        });
        ASSERT_TRUE (link.Listen());
        ASSERT_TRUE (InstanceLinkRunUntil ([&name] { return CInstanceLink::IsListenedTo (name); }));

        // The sender waits on its own thread while this thread runs the
        // loop that answers; twice, so the pipe is open again after the
        // first sender went.
        for (const juce::String expected : { "taken 1", "taken 2" })
        {
            auto answer = std::async (std::launch::async, [&name] {
                return CInstanceLink::Send (name, "/a/with space.stvx\n/b.stvx", 60000);
            });
            EXPECT_TRUE (InstanceLinkRunUntil ([&answer] {
                return answer.wait_for (std::chrono::seconds (0)) == std::future_status::ready;
            }));
            EXPECT_EQ (answer.get().value_or ("none"), expected);
        }
        EXPECT_EQ (received, juce::StringArray ({ "/a/with space.stvx\n/b.stvx", "/a/with space.stvx\n/b.stvx" }));

        // Between messages the listener sleeps until a sender writes or it
        // goes: nothing wakes the program while nobody sends.
        EXPECT_TRUE (InstanceLinkRunUntil (ListenersSleepWithoutLimit)) << "the listener wakes on a timer";
    }

    EXPECT_FALSE (CInstanceLink::IsListenedTo (name));
}

// What a sender that died half-way left on the pipe, and a late answer to a
// sender that gave up, reach nobody: the next sender gets its own answer.
TEST (CInstanceLink, LeftoversAndLateAnswersReachNoLaterSender)
{
    const auto name = TestEnvironment::MakeTempFolder ("instancelink").getChildFile ("link").getFullPathName();
    CInstanceLink link (name, [] (const juce::String& message) { return "answer to " + message; });
    ASSERT_TRUE (link.Listen());

    // Bytes, then a message cut off after its mark and half its length.
    {
        const int in = ::open ((name + "_in").toRawUTF8(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE (in, 0);
        const unsigned char leftovers[] = { 'x', 0, 0x4b, 0x4c, 0x54, 0x53, 5, 0 };
        ASSERT_EQ (::write (in, leftovers, sizeof (leftovers)), static_cast<ssize_t> (sizeof (leftovers)));
        ::close (in);
    }

    // This sender gives up: the loop that answers does not run meanwhile.
    EXPECT_FALSE (CInstanceLink::Send (name, "first", 200).has_value());

    auto answer = std::async (std::launch::async, [&name] { return CInstanceLink::Send (name, "second", 60000); });
    EXPECT_TRUE (InstanceLinkRunUntil ([&answer] {
        return answer.wait_for (std::chrono::seconds (0)) == std::future_status::ready;
    }));
    EXPECT_EQ (answer.get().value_or ("none"), "answer to second");
}

// A name is held by one process: a child process cannot claim what this one
// holds, and can once this one let go (the claim also ends with the process,
// which the system does for any end, a crash included).
TEST (CInstanceLink, OneProcessHoldsAName)
{
    const auto name = TestEnvironment::MakeTempFolder ("instancelink").getChildFile ("claimed").getFullPathName();
    const auto childClaims = [&name] {
        const pid_t child = fork();
        if (child == 0)
        {
            // The child's copy of this process's claim is let go of first:
            // the child is another process asking.
            CInstanceLink::Unclaim (name);
            _exit (CInstanceLink::Claim (name) ? 0 : 1);
        }
        return ChildOpen::WaitForExit (child, 60000);
    };

    ASSERT_TRUE (CInstanceLink::Claim (name));
    EXPECT_TRUE (CInstanceLink::Claim (name)) << "held already by this process";
    EXPECT_EQ (childClaims(), 1);

    CInstanceLink::Unclaim (name);
    EXPECT_EQ (childClaims(), 0);
}

// The name is the user's, the home folder's and the display's: another home
// or another X server gives another name; the screens of one server are one
// desktop and share it.
TEST (CInstanceLink, NameTellsHomesAndDisplaysApart)
{
    struct TCase
    {
        const char* display;
        const char* key;
    };
    const TCase cases[] = {
        { ":0", "_0" }, { ":0.1", "_0" }, { ":12", "_12" }, { "host:1.0", "host_1" }, { "", "nodisplay" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (CInstanceLink::DisplayKey (c.display), c.key) << c.display;

    const auto home = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    const auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
    const auto nameWith = [] (const char* homeValue, const char* displayValue) {
        setenv ("HOME", homeValue, 1);
        setenv ("DISPLAY", displayValue, 1);
        return CInstanceLink::DefaultName ("Maker", "App 5");
    };
    const auto base = nameWith ("/home/a", ":0");
    EXPECT_EQ (nameWith ("/home/a", ":0.1"), base);
    EXPECT_NE (nameWith ("/home/b", ":0"), base);
    EXPECT_NE (nameWith ("/home/a", ":1"), base);
    EXPECT_TRUE (juce::File (base).getParentDirectory() == juce::File::getSpecialLocation (juce::File::tempDirectory));
    EXPECT_TRUE (juce::File (base).getFileName().startsWith ("Maker-App5-")) << base;
    setenv ("HOME", home.toRawUTF8(), 1);
    if (display.isEmpty())
        unsetenv ("DISPLAY");
    else
        setenv ("DISPLAY", display.toRawUTF8(), 1);
}
