#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

// Carries a second start's command line to the running program. The
// framework's own hand-over does nothing on Linux, so the running program
// listens on a per-user named pipe and a second start writes its command
// line into it before it ends; the running program then receives it on the
// message thread.
class CInstanceLink
{
public:
    // A link of that pipe name, calling received with each command line.
    CInstanceLink (const juce::String& pipeName, std::function<void (const juce::String&)> received);
    ~CInstanceLink();

    // Starts listening (taking over a pipe left behind by a program that
    // ended); false when the pipe cannot be made.
    bool Listen();

    // True when a program listens on the pipe now (answered without waiting).
    static bool IsListenedTo (const juce::String& pipeName);

    // Writes the command line to the program listening on the pipe; false
    // when none listens.
    static bool SendToRunningInstance (const juce::String& pipeName, const juce::String& commandLine);

    // The pipe of the program for this user: a path in the temporary folder
    // (TMPDIR when set), so that programs with temporary folders of their
    // own do not hand files to each other.
    static juce::String DefaultName (const juce::String& makerName, const juce::String& appName);

private:
    class CPipeEnd;

    // Opens the pipe anew for the next second start.
    void Reopen();

    juce::String m_pipeName;
    std::function<void (const juce::String&)> m_received;
    std::unique_ptr<CPipeEnd> m_pPipe;
};
