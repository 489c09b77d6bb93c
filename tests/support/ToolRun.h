#pragma once

// Runs a command-line tool from a test (a PDF reader, an encoder, a schema
// checker, another synthesizer) and collects what it prints. The tool is
// started with posix_spawn, never with a plain fork: a child forked by a test
// process of many threads under the address checker can find the checker's
// allocator locked by a thread that does not exist in it and hang for ever
// before it runs the tool, which a spawned child, which allocates nothing
// before the tool starts, cannot.

#include <juce_core/juce_core.h>

namespace ToolRun
{
    struct TResult
    {
        bool started = false;   // the tool was found and started
        bool ended = false;     // it ended within the limit (else it was killed)
        int exitCode = -1;      // its exit code once it ended normally
        juce::String output;    // its standard output, and its error stream when asked for

        // Started, ended within the limit and exited with 0.
        bool Succeeded() const { return started && ended && exitCode == 0; }
    };

    // Runs the command (the first item a path, or a name looked up in PATH)
    // with nothing on its standard input, waiting at most `limitMs`
    // milliseconds (-1: as long as it takes) for it to end.
    TResult Run (const juce::StringArray& command, bool withErrorStream = true, int limitMs = -1);
}
