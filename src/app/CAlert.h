#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace juce
{
    class Component;
}

// The one way the program tells the user of a failure ("Memory Error!" and
// the like). The program shows a message box; tests switch recording on, and
// the messages are then kept in a list instead of reaching the screen.
class CAlert
{
public:
    // Shows the message (or records it while recording is on).
    static void Show (const juce::String& message);
    // Shows the message under a title; recorded as "title: message".
    static void Show (const juce::String& title, const juce::String& message);

    // From now on the messages of Show wait instead of showing: the
    // program's windows are being built, and a box shown now would end up
    // behind them, unseen, blocking them.
    static void HoldMessages();
    // Shows the messages held since HoldMessages, in their order, and shows
    // the later ones at once again.
    static void ShowHeldMessages();

    // Shows a message box with the title alone and waits for its button
    // (recorded as the title).
    static void ShowModal (const juce::String& title);
    // Shows the message under a title and waits for its button, the window
    // made always on top meanwhile (its own setting back afterwards) so
    // that the box, which then comes on top too, stays in front of it;
    // recorded as Show records it.
    static void ShowInFrontOf (juce::Component* window, const juce::String& title, const juce::String& message);

    // Asks a question of two lines in the question box (CYesNoCancel) with
    // "Yes", "No" and "Cancel" under a title and waits: 1 Yes, -1 No, 0
    // Cancel. While recording, "title: line line2" is recorded and the
    // answer set by SetRecordedAnswer (Cancel at first) is given.
    static int AskYesNoCancel (const juce::String& title, const juce::String& line, const juce::String& line2);
    static void SetRecordedAnswer (int answer);
    // The same question with "Yes" and "No" only: true for Yes. While
    // recording it is recorded the same way and Yes is the recorded answer 1.
    static bool AskYesNo (const juce::String& title, const juce::String& line, const juce::String& line2);
    // A one-line question with "Yes" and "Cancel": true for Yes. Recorded
    // as "title: message" and answered as AskYesNo is while recording.
    static bool AskYesCancel (const juce::String& title, const juce::String& message);
    // The same with a second line; recorded as "title: line line2".
    static bool AskYesCancel (const juce::String& title, const juce::String& line, const juce::String& line2);
    // The framework's question box without an icon: the message under a
    // title with a first button named okText and the framework's "Cancel";
    // true for the first. Recorded as "title: message" and answered as
    // AskYesNo is while recording.
    static bool AskOkCancel (const juce::String& title, const juce::String& message, const juce::String& okText);
    // The one-line question in the pointing question box (CYesNoWithArrow)
    // with "Yes" and "Cancel", its frame pointing at a screen point (centred
    // without one); true for Yes. Recorded as AskYesCancel is.
    static bool AskYesCancelAt (const juce::String& title, const juce::String& message, std::optional<juce::Point<int>> at);

    // Plays the look and feel's alert sound for a refused edit (counted
    // instead while recording).
    static void PlaySound();
    // The alert sounds recorded since recording started.
    static int GetRecordedSounds();

    // Keeps the messages instead of showing them, from now on.
    static void StartRecording();
    // The messages recorded since recording started, oldest first.
    static const juce::StringArray& GetRecorded();

    // Stops recording and forgets the recorded messages.
    static void Reset();
};
