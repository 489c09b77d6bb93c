#pragma once

#include <juce_core/juce_core.h>

#include <optional>

#include <sys/types.h>

// The built program run as a process of its own, as a person starts it from
// a terminal: its arguments, its working folder, and the environment of the
// test with some variables set otherwise (HOME, TMPDIR, DISPLAY). What it
// writes on its output and error streams goes to a file, read once it ended.
// A process still running when the object goes is killed.
class ProgramProcess
{
public:
    ProgramProcess() = default;
    ~ProgramProcess();
    ProgramProcess (const ProgramProcess&) = delete;
    ProgramProcess& operator= (const ProgramProcess&) = delete;

    // Starts the program; false when it could not be started.
    bool Start (const juce::StringArray& arguments, const juce::File& workingFolder,
                const juce::StringPairArray& environment);

    pid_t GetPid() const { return m_pid; }

    // True once the process has ended (it is reaped then).
    bool HasEnded();
    // Its exit status once it ended normally; none when a signal ended it
    // (a crash) or it still runs.
    std::optional<int> GetExitStatus() const { return m_exitStatus; }
    // What it wrote on its output and error streams so far.
    juce::String GetOutput() const;

    // Ends the process (SIGKILL) and reaps it.
    void Kill();

    // The environment of the test with the variables given set to their
    // values.
    static juce::StringPairArray Environment (const juce::String& home, const juce::String& tmpDir);

private:
    pid_t m_pid = -1;
    bool m_ended = false;
    std::optional<int> m_exitStatus;
    juce::TemporaryFile m_output { ".txt" };
};

namespace TestEnvironment
{
    // The program file the build made (the application, not the tests).
    juce::File ProgramFile();
}
