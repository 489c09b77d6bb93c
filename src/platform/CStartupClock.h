#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The time each start-up step takes, from the process's launch to a window a
// person can use, printed on the error stream once start-up is over when the
// environment variable STAVERLY_STARTUP_TIMES is set (to anything but "0").
// A clock that is off records nothing and prints nothing.
class CStartupClock
{
public:
    // One finished step: its name and its length in milliseconds.
    struct TStep
    {
        juce::String name;
        double ms = 0.0;
    };

    // Off.
    CStartupClock() = default;

    // The clock's reading in milliseconds: the high-resolution counter, or
    // another source a caller gives it.
    using TNowMs = double (*)();

    // On or off; launchMs is the time from the process's launch to this call
    // (negative when it is not known).
    CStartupClock (bool on, double launchMs, TNowMs now = nullptr);

    // On when STAVERLY_STARTUP_TIMES is set and not "0", with the time since
    // the process's launch read from the system.
    static CStartupClock FromEnvironment();

    // Milliseconds since this process was launched, or -1 when the system
    // does not tell.
    static double MsSinceLaunch();
    // The same from a process's stat line (as /proc/PID/stat gives it), the
    // system's clock ticks per second and the time since boot now; -1 when
    // the line or the ticks make no sense or the start lies ahead.
    static double MsSinceLaunch (const juce::String& stat, long ticksPerSecond, double bootMs);

    bool IsOn() const { return m_on; }
    bool IsFinished() const { return m_finished; }

    // Ends the step under way (if any) and starts the named one.
    void Begin (const juce::String& step);

    // Ends the step under way as the last one and returns the report once;
    // later calls, and any call on a clock that is off, return nothing.
    juce::String Finish();

    // The steps ended so far, in order.
    const std::vector<TStep>& GetSteps() const { return m_steps; }

    // The table: the time before the program's own start-up ran, each step,
    // and the whole from launch (or from the clock's start when the launch
    // is not known).
    juce::String Report() const;

private:
    void EndStep (double now);

    bool m_on = false;
    bool m_finished = false;
    TNowMs m_now = nullptr;
    double m_launchMs = -1.0;      // launch to the clock's start
    double m_startTicks = 0.0;     // the clock's start, in ms of the high-resolution counter
    double m_stepStart = 0.0;      // ms since the clock's start
    juce::String m_current;        // the step under way; empty when none
    std::vector<TStep> m_steps;
};

// The program's start-up clock (off unless the environment asks for it).
extern CStartupClock gStartupClock;

// Makes the program's clock from the environment (the first thing the
// program's start-up does).
void StartStartupClock();

// Starts the named start-up step of the program's clock.
void BeginStartupStep (const juce::String& step);

// Ends the program's start-up clock and prints its table when it is on.
void FinishStartupClock();

// Turns the program's clock off (tests).
void ResetStartupClock();
