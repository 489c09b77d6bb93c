#pragma once

#include <juce_events/juce_events.h>

#include <cstdio>

// A second start handing its files to the program already running for the
// same user, home folder and display (platform/CInstanceLink). The second
// start waits for the running program's answer and says on its error stream
// what was not taken; the running program answers at once and opens what it
// took as soon as nothing else is under way (no dialog, no file being read
// or written, no playing or printing, no quit), so that a score never
// appears in the middle of another command. A file refused because four
// scores are open is told to the person at the running program as well.
//
// The message is the files' full paths, one a line (an empty message: the
// second start had no files). The answer has a word a file, in order:
// "taken", "missing" or "full"; "shown" for the empty message.
class CHandOver : private juce::Timer
{
public:
    // What HandToRunningProgram returns when this process is to start the
    // program itself (it then holds the link's claim).
    static constexpr int START_HERE = -1;
    // Exit statuses of a second start: something not taken, no answer, a
    // file name that cannot be handed over.
    static constexpr int EXIT_NOT_TAKEN = 1;
    static constexpr int EXIT_NO_ANSWER = 3;
    static constexpr int EXIT_UNNAMEABLE = 4;
    // How often the running program looks whether it is free to open the
    // files it took, and a second start whether the program listens yet.
    static constexpr int POLL_MS = 50;

    // The second start: when no program holds the link's name, START_HERE;
    // else the files of the arguments (relative to the working folder) are
    // handed over and the exit status comes back: 0 when every file was
    // taken, else a status above with a line for each refusal on err. The
    // wait for a program still starting and for its answer ends after
    // waitLimitMs in all.
    static int HandToRunningProgram (const juce::String& linkName, const juce::StringArray& arguments,
                                     const juce::File& workingFolder, int waitLimitMs, std::FILE* out, std::FILE* err);

    CHandOver();
    ~CHandOver() override;

    // The running program: answers a message (see above) and keeps the
    // files it took until the program is free.
    juce::String Receive (const juce::String& message);

    // Taken files not opened yet.
    int GetPendingCount() const { return m_pending.size(); }

    // Nothing else is under way that an opened score could disturb.
    static bool IsProgramFree();

private:
    // Once the program is free: opens the taken files, then tells of the
    // refused ones.
    void timerCallback() override;

    juce::Array<juce::File> m_pending;
    juce::Array<juce::File> m_refused;
};
