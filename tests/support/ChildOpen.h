#pragma once

#include <juce_core/juce_core.h>

#include <optional>

#include <sys/types.h>

// Opening files in a child process, so that a reader that crashes, trips a
// sanitizer or never returns fails its test instead of ending or holding
// the test program.
namespace ChildOpen
{
    // The child's exit status once it has exited; none when it ended by a
    // signal (a crash, a sanitizer's report) or was still running at the
    // limit, when it is killed.
    std::optional<int> WaitForExit (pid_t child, int limitMs);

    // The file's result code as a child process opens it through the open
    // that File > Open and Import use; none when the child ends otherwise or
    // still reads after the limit, which is far beyond any open's time.
    std::optional<int> CodeOfOpen (const juce::File& file, int limitMs = 60000);
}
