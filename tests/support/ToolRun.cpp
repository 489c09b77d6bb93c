/*
 * Spawns a command with its output led into a pipe, reads the pipe to its end and then reaps the
 * child. One deadline, fixed right after the start, covers both the reading and the wait for the
 * end. The result is filled in stage by stage, so an early return shows how far the run came:
 * nothing set, started only, or started and ended.
 */
#include "support/ToolRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace ToolRun
{
    TResult Run (const juce::StringArray& command, bool withErrorStream, int limitMs)
    {
        TResult result;
        if (command.isEmpty())
            return result;

        // Everything the child needs is made before it exists.
        std::vector<std::string> words;
        for (const auto& word : command)
            words.push_back (word.toStdString());
        // The pointers go into the strings of `words`, so that list has to be complete first:
        // growing it later could move the strings and leave these dangling.
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back (word.data());
        argv.push_back (nullptr);

        int pipeEnds[2] = {};
        // Close-on-exec keeps both pipe ends out of the tool; the copies made by dup2 on 1 and 2
        // do not carry the flag and survive.
        if (pipe2 (pipeEnds, O_CLOEXEC) != 0)
            return result;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], 1);
        if (withErrorStream)
            posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], 2);
        else
            posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int failed = posix_spawnp (&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy (&actions);
        // The parent's write end must go before the reading starts, or the pipe would never report
        // its end.
        close (pipeEnds[1]);
        if (failed != 0)
        {
            close (pipeEnds[0]);
            return result;
        }
        result.started = true;

        const auto deadline = juce::Time::getMillisecondCounterHiRes() + limitMs;
        // Clamped at 0 because poll takes a negative time as no limit: 620 ms into a limit of 500
        // gives 0, not -120.
        const auto remaining = [&]
        { return limitMs < 0 ? -1 : std::max (0, static_cast<int> (deadline - juce::Time::getMillisecondCounterHiRes())); };

        // The output, until the tool closes it or the limit passes.
        std::string output;
        bool closed = false;
        while (! closed)
        {
            pollfd wait { pipeEnds[0], POLLIN, 0 };
            const int ready = poll (&wait, 1, remaining());
            if (ready < 0 && errno == EINTR)
                continue;
            // A timeout (0) or a poll error leaves `closed` false, which skips the wait below and
            // leads straight to the kill.
            if (ready <= 0)
                break;
            char buffer[4096];
            const ssize_t got = read (pipeEnds[0], buffer, sizeof (buffer));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                closed = true;
            else
                output.append (buffer, static_cast<std::size_t> (got));
        }
        close (pipeEnds[0]);
        result.output = juce::String::fromUTF8 (output.data(), static_cast<int> (output.size()));

        // Its end: at once for a tool that closed its output by ending; one
        // that holds on past the limit is killed. The wait is for the
        // process's own descriptor, which becomes readable when it ends.
        int status = 0;
        pid_t ended = 0;
        if (closed)
        {
            const int endOf = static_cast<int> (syscall (SYS_pidfd_open, child, 0));
            if (endOf >= 0)
            {
                pollfd wait { endOf, POLLIN, 0 };
                while (poll (&wait, 1, remaining()) < 0 && errno == EINTR)
                    ;
                close (endOf);
            }
            while ((ended = waitpid (child, &status, limitMs < 0 || endOf < 0 ? 0 : WNOHANG)) < 0 && errno == EINTR)
                ;
        }
        if (ended != child)
        {
            // The second waitpid reaps the killed child so that no zombie stays; the output read
            // so far is still returned.
            kill (child, SIGKILL);
            waitpid (child, &status, 0);
            return result;
        }
        result.ended = true;
        // A tool ended by a signal keeps the exit code -1, though `ended` is true.
        if (WIFEXITED (status))
            result.exitCode = WEXITSTATUS (status);
        return result;
    }
}
