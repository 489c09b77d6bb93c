#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <optional>

// The link between the running program and a second start of it on the same
// desktop. The framework's own single-instance check takes one lock for the
// whole machine and hands the command line over through a broadcast that
// does nothing on Linux, so the program keeps to this link alone:
// - a name per user, home folder and display (DefaultName), so that two
//   users, two homes or two displays each get a program of their own;
// - a claim on that name (a lock held until the process ends or lets go),
//   which decides which start is the running program;
// - a pair of named pipes: the running program listens on "<name>_in", a
//   second start writes its message there and reads the program's answer
//   from "<name>_out". Each message is marked and counted, so bytes a
//   sender left behind are skipped, never taken for a message.
class CInstanceLink
{
public:
    // Called on the message thread with each message; returns the answer
    // the sender reads.
    using TReceiver = std::function<juce::String (const juce::String&)>;

    // A link of that pipe name, answering each message through received.
    CInstanceLink (const juce::String& pipeName, TReceiver received);
    // Closes the pipe and lets go of the claim.
    ~CInstanceLink();

    // Claims the name for this process and starts listening (taking over a
    // pipe left behind by a program that ended); false when another process
    // holds the name or the pipe cannot be made.
    bool Listen();

    // Takes the name for this process: true when this process holds it now
    // (taken here or earlier), false while another process holds it. The
    // claim ends with the process, or with Unclaim.
    static bool Claim (const juce::String& pipeName);
    // Lets go of this process's claim on the name (nothing when it has none).
    static void Unclaim (const juce::String& pipeName);

    // True when a program listens on the pipe now (answered without waiting).
    static bool IsListenedTo (const juce::String& pipeName);

    // Writes the message to the program listening on the pipe and waits for
    // its answer, at most answerLimitMs; none when nobody listens, the
    // message cannot be written or no answer comes.
    static std::optional<juce::String> Send (const juce::String& pipeName, const juce::String& message,
                                             int answerLimitMs);

    // The name of the program of this user, home folder and display: a path
    // in the temporary folder (TMPDIR when set), so that programs with
    // temporary folders of their own do not hand files to each other.
    static juce::String DefaultName (const juce::String& makerName, const juce::String& appName);

    // The part of the name a display gives: the X server of a display name
    // (":0" and ":0.1" are one desktop, ":1" another); "nodisplay" for none.
    static juce::String DisplayKey (const juce::String& display);

private:
    class CListener;

    // Answers one message on the message thread, under its sender's tag.
    void Answer (const juce::String& tag, const juce::String& message);

    juce::String m_pipeName;
    TReceiver m_received;
    std::unique_ptr<CListener> m_pListener;
};
