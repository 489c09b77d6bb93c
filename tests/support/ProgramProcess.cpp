/*
 * Runs the built program as a child process, with its output going to a temporary file, and reaps
 * it once. Start stores the process id that HasEnded and Kill work from; whichever collects the
 * end sets m_ended, and both then return early. The exit status is filled in only inside HasEnded,
 * so poll that before reading it.
 */
#include "support/ProgramProcess.h"

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <spawn.h>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TestEnvironment
{
    extern const char* const gProgramFile;

    // Written into the test program by the build.
    juce::File ProgramFile()
    {
        return juce::File (gProgramFile);
    }
}

// A process left running would outlive the test.
ProgramProcess::~ProgramProcess()
{
    Kill();
}

// posix_spawn with the streams into the output file, the working folder and
// an environment of its own.
bool ProgramProcess::Start (const juce::StringArray& arguments, const juce::File& workingFolder,
                            const juce::StringPairArray& environment)
{
    const auto program = TestEnvironment::ProgramFile().getFullPathName();
    std::vector<std::string> texts { program.toStdString() };
    for (const auto& argument : arguments)
        texts.push_back (argument.toStdString());
    // The pointers are taken only once texts is complete, since a later push_back could move the
    // strings and leave argv dangling.
    std::vector<char*> argv;
    for (auto& text : texts)
        argv.push_back (text.data());
    // posix_spawn finds the end of both arrays by a null pointer.
    argv.push_back (nullptr);

    std::vector<std::string> variables;
    for (const auto& key : environment.getAllKeys())
        variables.push_back ((key + "=" + environment[key]).toStdString());
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back (variable.data());
    envp.push_back (nullptr);

    const auto outputPath = m_output.getFile().getFullPathName().toStdString();
    const auto folder = workingFolder.getFullPathName().toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Duplicating descriptor 1 makes both streams share one file offset, so neither overwrites the
    // other's text.
    posix_spawn_file_actions_adddup2 (&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np (&actions, folder.c_str());
    const int failed = posix_spawn (&m_pid, program.toRawUTF8(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy (&actions);

    if (failed != 0)
        m_pid = -1;
    return m_pid > 0;
}

// Asks without waiting.
bool ProgramProcess::HasEnded()
{
    if (m_pid <= 0 || m_ended)
        return true;

    int status = 0;
    // With WNOHANG, waitpid returns 0 while the process still runs.
    if (waitpid (m_pid, &status, WNOHANG) != m_pid)
        return false;

    m_ended = true;
    if (WIFEXITED (status))
        m_exitStatus = WEXITSTATUS (status);
    return true;
}

// The file the streams go to.
juce::String ProgramProcess::GetOutput() const
{
    return m_output.getFile().loadFileAsString();
}

// Only this process, by its id.
void ProgramProcess::Kill()
{
    // HasEnded reaps a process that ended by itself, so no signal goes to an id the system may
    // have given away again.
    if (m_pid <= 0 || HasEnded())
        return;

    ::kill (m_pid, SIGKILL);
    int status = 0;
    waitpid (m_pid, &status, 0);
    m_ended = true;
}

// Copies environ, then sets the two.
juce::StringPairArray ProgramProcess::Environment (const juce::String& home, const juce::String& tmpDir)
{
    // False makes the keys case-sensitive, as environment names are.
    juce::StringPairArray variables (false);
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const auto text = juce::String (juce::CharPointer_UTF8 (*entry));
        // Splits at the first equals sign only: "A=b=c" gives the key A and the value "b=c".
        variables.set (text.upToFirstOccurrenceOf ("=", false, false), text.fromFirstOccurrenceOf ("=", false, false));
    }
    variables.set ("HOME", home);
    variables.set ("TMPDIR", tmpDir);
    return variables;
}
