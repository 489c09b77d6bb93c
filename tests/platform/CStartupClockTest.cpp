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
    // The reading of the tests' own clock, moved on by hand.
    double gStartupClockTestNow = 1000.0;

    double StartupClockTestNow()
    {
        return gStartupClockTestNow;
    }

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
    CStartupClock clock (true, 250.0, &StartupClockTestNow);
    gStartupClockTestNow += 5.0; // before the first step: not counted
    clock.Begin ("fonts");
    gStartupClockTestNow += 30.0;
    clock.Begin ("audio engine");
    gStartupClockTestNow += 60.25;
    const auto report = clock.Finish();

    ASSERT_EQ (clock.GetSteps().size(), 2u);
    EXPECT_EQ (clock.GetSteps()[0].name, "fonts");
    EXPECT_EQ (clock.GetSteps()[1].name, "audio engine");
    EXPECT_DOUBLE_EQ (clock.GetSteps()[0].ms, 30.0);
    EXPECT_DOUBLE_EQ (clock.GetSteps()[1].ms, 60.25);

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

// The time since launch is the time since boot less the process's start
// (the 22nd field of its stat line, in clock ticks); a name with blanks and
// parentheses does not shift the fields, and a line that makes no sense, no
// ticks or a start ahead of now give -1.
TEST (CStartupClock, TimeSinceLaunchIsTheProcessAge)
{
    // The fields after the name: state, then 18 more, then the start (field 22).
    const auto statLine = [] (const juce::String& name, const juce::String& start) {
        juce::String line = "4242 (" + name + ") S";
        for (int field = 4; field < 22; ++field)
            line << " " << field;
        return line + " " + start + " 123456 789\n";
    };
    struct TCase { juce::String stat; long ticks; double bootMs; double expected; };
    const TCase cases[] = {
        { statLine ("staverly", "1000"), 100, 15000.0, 5000.0 },
        { statLine ("a (b) c", "250"), 100, 2500.5, 0.5 },
        { statLine ("x", "1000"), 1000, 1000.0, 0.0 },
        { statLine ("x", "1000"), 100, 9999.0, -1.0 },   // started after now
        { statLine ("x", "1000"), 0, 15000.0, -1.0 },    // no ticks
        { statLine ("x", "-5"), 100, 15000.0, -1.0 },
        { "4242 (cut) S 1 2 3", 100, 15000.0, -1.0 },
        { "no name at all", 100, 15000.0, -1.0 },
        { "", 100, 15000.0, -1.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (CStartupClock::MsSinceLaunch (c.stat, c.ticks, c.bootMs), c.expected) << c.stat;

    // This process's own line makes sense, and a later reading is no smaller.
    const double first = CStartupClock::MsSinceLaunch();
    EXPECT_GE (first, 0.0);
    EXPECT_GE (CStartupClock::MsSinceLaunch(), first);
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
