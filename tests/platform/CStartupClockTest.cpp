// The start-up clock: the steps it times, the table it prints once, the
// environment variable that turns it on and the time since the launch.

#include "platform/CStartupClock.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{
    // The high-resolution counter when this test program was loaded (before
    // main); the process was launched shortly before.
    const double kStartupClockTestLoaded = juce::Time::getMillisecondCounterHiRes();

    // Sets or clears STAVERLY_STARTUP_TIMES for one test and puts the old
    // value back.
    class StartupClockVariable
    {
    public:
        explicit StartupClockVariable (const char* value)
        {
            if (const char* old = std::getenv (kName))
                m_old = old;

            if (value != nullptr)
                setenv (kName, value, 1);
            else
                unsetenv (kName);
        }

        ~StartupClockVariable()
        {
            if (m_old)
                setenv (kName, m_old->c_str(), 1);
            else
                unsetenv (kName);
        }

    private:
        static constexpr const char* kName = "STAVERLY_STARTUP_TIMES";
        std::optional<std::string> m_old;
    };

    // The number at the start of the report's line that ends with the text.
    double StartupClockFigure (const juce::String& report, const juce::String& ending)
    {
        for (const auto& line : juce::StringArray::fromLines (report))
            if (line.endsWith (ending))
                return line.trim().upToFirstOccurrenceOf (" ", false, false).getDoubleValue();

        ADD_FAILURE() << "no line ends with " << ending;
        return -1.0;
    }
}

// Each step lasts from its start to the next one's; the last ends at the
// finish; the report comes once and nothing is recorded after it.
TEST (CStartupClock, TimesEachStepUntilTheNextAndReportsOnce)
{
    CStartupClock clock (true, 250.0);
    clock.Begin ("fonts");
    juce::Thread::sleep (30);
    clock.Begin ("audio engine");
    juce::Thread::sleep (60);
    const auto report = clock.Finish();

    ASSERT_EQ (clock.GetSteps().size(), 2u);
    EXPECT_EQ (clock.GetSteps()[0].name, "fonts");
    EXPECT_EQ (clock.GetSteps()[1].name, "audio engine");
    EXPECT_GE (clock.GetSteps()[0].ms, 29.0);
    EXPECT_GE (clock.GetSteps()[1].ms, 59.0);

    EXPECT_DOUBLE_EQ (StartupClockFigure (report, "launch to the program's start-up"), 250.0);
    EXPECT_NEAR (StartupClockFigure (report, "  fonts"), clock.GetSteps()[0].ms, 0.06);
    EXPECT_NEAR (StartupClockFigure (report, "from launch to a usable window"),
                 250.0 + clock.GetSteps()[0].ms + clock.GetSteps()[1].ms, 0.15)
        << "the whole counts the time before start-up too";

    EXPECT_TRUE (clock.IsFinished());
    EXPECT_TRUE (clock.Finish().isEmpty()) << "the table is printed once";
    clock.Begin ("late");
    EXPECT_EQ (clock.GetSteps().size(), 2u);
}

// Without the launch time the whole runs from the clock's start; a clock
// that is off records and reports nothing.
TEST (CStartupClock, UnknownLaunchAndClockOff)
{
    CStartupClock unknown (true, -1.0);
    unknown.Begin ("fonts");
    const auto report = unknown.Finish();
    EXPECT_FALSE (report.contains ("launch to the program's start-up"));
    EXPECT_NEAR (StartupClockFigure (report, "from the program's start-up to a usable window"),
                 unknown.GetSteps()[0].ms, 0.06);

    CStartupClock off;
    off.Begin ("fonts");
    EXPECT_TRUE (off.Finish().isEmpty());
    EXPECT_TRUE (off.GetSteps().empty());
    EXPECT_FALSE (off.IsFinished());
}

// The variable turns the clock on unless it is empty or "0".
TEST (CStartupClock, EnvironmentTurnsItOn)
{
    const struct
    {
        const char* value;
        bool on;
    } cases[] = {
        { nullptr, false },
        { "", false },
        { "0", false },
        { "1", true },
        { "yes", true },
    };

    for (const auto& c : cases)
    {
        const StartupClockVariable variable (c.value);
        const auto clock = CStartupClock::FromEnvironment();
        EXPECT_EQ (clock.IsOn(), c.on) << (c.value != nullptr ? c.value : "(unset)");
    }
}

// The time since launch is this process's age: at least the time since the
// program was loaded (less the system's 10 ms ticks), not much more, and it
// grows with the wall clock.
TEST (CStartupClock, TimeSinceLaunchIsTheProcessAge)
{
    const double loadedAgo = juce::Time::getMillisecondCounterHiRes() - kStartupClockTestLoaded;
    const double first = CStartupClock::MsSinceLaunch();
    EXPECT_GE (first, loadedAgo - 20.0);
    EXPECT_LT (first, loadedAgo + 60000.0) << "loading the program took no minute";
    juce::Thread::sleep (50);
    const double second = CStartupClock::MsSinceLaunch();
    EXPECT_GE (second - first, 49.0);
    EXPECT_LT (second - first, 5000.0);
}

// The program's clock is made from the environment when start-up begins
// and reset to off.
TEST (CStartupClock, ProgramClockFollowsTheEnvironment)
{
    {
        const StartupClockVariable variable ("1");
        StartStartupClock();
    }
    EXPECT_TRUE (gStartupClock.IsOn());
    BeginStartupStep ("fonts");
    BeginStartupStep ("main window");
    EXPECT_EQ (gStartupClock.GetSteps().size(), 1u);

    ResetStartupClock();
    EXPECT_FALSE (gStartupClock.IsOn());
    EXPECT_TRUE (gStartupClock.GetSteps().empty());
}
