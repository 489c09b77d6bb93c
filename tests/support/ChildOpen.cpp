#include "support/ChildOpen.h"

#include "files/ScoreFileOpen.h"
#include "model/score/CScore.h"

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

// Polls every 10 ms, so that a quick child costs no more than its time.
std::optional<int> ChildOpen::WaitForExit (pid_t child, int limitMs)
{
    if (child < 0)
        return std::nullopt;
    int status = 0;
    for (int waited = 0; waitpid (child, &status, WNOHANG) == 0; waited += 10)
    {
        if (waited >= limitMs)
        {
            kill (child, SIGKILL);
            waitpid (child, &status, 0);
            return std::nullopt;
        }
        usleep (10000);
    }
    if (! WIFEXITED (status))
        return std::nullopt;
    return WEXITSTATUS (status);
}

// The child hands its code back as its exit status.
std::optional<int> ChildOpen::CodeOfOpen (const juce::File& file, int limitMs)
{
    const pid_t child = fork();
    if (child == 0)
    {
        CScore score;
        _exit (static_cast<int> (LoadScoreFile (score, file)));
    }
    return WaitForExit (child, limitMs);
}
