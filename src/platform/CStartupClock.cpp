#include "platform/CStartupClock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

CStartupClock gStartupClock;

namespace
{
    // The high-resolution counter in milliseconds.
    double StartupClockCounterMs()
    {
        return juce::Time::getMillisecondCounterHiRes();
    }

    // Right-aligns a time in milliseconds with one decimal.
    juce::String StartupClockMs (double ms)
    {
        return juce::String (ms, 1).paddedLeft (' ', 9);
    }
}

// On or off, with the time from launch to now.
CStartupClock::CStartupClock (bool on, double launchMs, TNowMs now)
    : m_on (on),
      m_now (now != nullptr ? now : &StartupClockCounterMs),
      m_launchMs (launchMs),
      m_startTicks (m_now())
{
}

// Reads STAVERLY_STARTUP_TIMES and the launch time.
CStartupClock CStartupClock::FromEnvironment()
{
    const char* value = std::getenv ("STAVERLY_STARTUP_TIMES");
    const bool on = value != nullptr && *value != '\0' && juce::String (value) != "0";
    return CStartupClock (on, on ? MsSinceLaunch() : -1.0);
}

// This process's stat line and the time since boot now.
double CStartupClock::MsSinceLaunch()
{
    timespec now {};
    if (clock_gettime (CLOCK_BOOTTIME, &now) != 0)
        return -1.0;
    const double bootMs = static_cast<double> (now.tv_sec) * 1000.0 + static_cast<double> (now.tv_nsec) / 1.0e6;
    return MsSinceLaunch (juce::File ("/proc/self/stat").loadFileAsString(), sysconf (_SC_CLK_TCK), bootMs);
}

// The process's start in clock ticks since boot (the 22nd field, after the
// name in parentheses, which may hold blanks and parentheses of its own)
// against the time since boot.
double CStartupClock::MsSinceLaunch (const juce::String& stat, long ticksPerSecond, double bootMs)
{
    const int nameEnd = stat.lastIndexOfChar (')');

    if (nameEnd < 0 || ticksPerSecond <= 0)
        return -1.0;

    // Fields from the third (the state) on.
    const auto fields = juce::StringArray::fromTokens (stat.substring (nameEnd + 1).trim(), " ", "");
    constexpr int START_TIME_FIELD = 22 - 3;

    if (fields.size() <= START_TIME_FIELD || ! fields[START_TIME_FIELD].containsOnly ("0123456789"))
        return -1.0;

    const double startMs = static_cast<double> (fields[START_TIME_FIELD].getLargeIntValue()) * 1000.0 / static_cast<double> (ticksPerSecond);
    return bootMs >= startMs ? bootMs - startMs : -1.0;
}

// Closes the step under way at now (ms since the clock's start).
void CStartupClock::EndStep (double now)
{
    if (m_current.isNotEmpty())
        m_steps.push_back ({ m_current, now - m_stepStart });

    m_current.clear();
    m_stepStart = now;
}

// Ends the step under way and starts the named one.
void CStartupClock::Begin (const juce::String& step)
{
    if (! m_on || m_finished)
        return;

    EndStep (m_now() - m_startTicks);
    m_current = step;
}

// The last step ends; the report is given once.
juce::String CStartupClock::Finish()
{
    if (! m_on || m_finished)
        return {};

    EndStep (m_now() - m_startTicks);
    m_finished = true;
    return Report();
}

// One line per step, then the whole.
juce::String CStartupClock::Report() const
{
    juce::String text = "Start-up times (ms)\n";
    double total = 0.0;

    if (m_launchMs >= 0.0)
    {
        text << StartupClockMs (m_launchMs) << "  launch to the program's start-up\n";
        total += m_launchMs;
    }

    double stepsTotal = 0.0;
    for (const auto& step : m_steps)
    {
        text << StartupClockMs (step.ms) << "  " << step.name << "\n";
        stepsTotal += step.ms;
    }

    total += stepsTotal;
    text << StartupClockMs (total) << (m_launchMs >= 0.0 ? "  from launch to a usable window\n"
                                                         : "  from the program's start-up to a usable window\n");
    return text;
}

// The program's clock, on when the environment asks for it.
void StartStartupClock()
{
    gStartupClock = CStartupClock::FromEnvironment();
}

// The next step of the program's clock.
void BeginStartupStep (const juce::String& step)
{
    gStartupClock.Begin (step);
}

// Prints the table on the error stream.
void FinishStartupClock()
{
    const auto report = gStartupClock.Finish();

    if (report.isNotEmpty())
    {
        std::fputs (report.toRawUTF8(), stderr);
        std::fflush (stderr);
    }
}

// Off and empty.
void ResetStartupClock()
{
    gStartupClock = CStartupClock();
}
