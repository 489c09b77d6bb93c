#include "app/CAlert.h"

#include "platform/CStartupClock.h"
#include "ui/controls/CModalFocus.h"
#include "ui/controls/CYesNoCancel.h"
#include "ui/controls/CYesNoWithArrow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <utility>
#include <vector>

namespace
{
    bool gRecordingAlerts = false;
    juce::StringArray gRecordedAlerts;
    int gRecordedSounds = 0;
    int gRecordedAnswer = 0;
    bool gHoldingMessages = false;
    // The held messages: a title (none for the application's name) and the text.
    std::vector<std::pair<std::optional<juce::String>, juce::String>> gHeldMessages;

    // The framework's box without blocking, under the title or the
    // application's name.
    void ShowWithoutWaiting (const std::optional<juce::String>& title, const juce::String& message)
    {
        const juce::String shownTitle = title.has_value() ? *title
                                        : juce::JUCEApplication::getInstance() != nullptr
                                            ? juce::JUCEApplication::getInstance()->getApplicationName()
                                            : juce::String();
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, shownTitle, message);
    }
}

// Records and answers while recording, else runs the question box, whose
// buttons answer 1, -1 and 0.
int CAlert::AskYesNoCancel (const juce::String& title, const juce::String& line, const juce::String& line2)
{
    if (gRecordingAlerts)
    {
        gRecordedAlerts.add (title + ": " + (line2.isEmpty() ? line : line + " " + line2));
        return gRecordedAnswer;
    }

    CYesNoCancel box (line, line2, TRANS ("No"), TRANS ("Yes"), TRANS ("Cancel"));
    return box.RunWithTitle (title);
}

// Records and answers while recording, else runs the question box with
// two buttons.
bool CAlert::AskYesNo (const juce::String& title, const juce::String& line, const juce::String& line2)
{
    if (gRecordingAlerts)
    {
        gRecordedAlerts.add (title + ": " + (line2.isEmpty() ? line : line + "\n" + line2));
        return gRecordedAnswer == 1;
    }

    CYesNoCancel box (line, line2, TRANS ("No"), TRANS ("Yes"), {});
    return box.RunWithTitle (title) == 1;
}

// Records and answers while recording, else the question box with Yes and
// Cancel (Cancel in the No button's place, so that it answers -1).
bool CAlert::AskYesCancel (const juce::String& title, const juce::String& message)
{
    if (gRecordingAlerts)
    {
        gRecordedAlerts.add (title + ": " + message);
        return gRecordedAnswer == 1;
    }

    CYesNoCancel box (message, {}, TRANS ("Cancel"), TRANS ("Yes"), {});
    return box.RunWithTitle (title) == 1;
}

// Two lines over "Yes" and "Cancel", recorded as the other questions are.
bool CAlert::AskYesCancel (const juce::String& title, const juce::String& line, const juce::String& line2)
{
    if (gRecordingAlerts)
    {
        gRecordedAlerts.add (title + ": " + line + " " + line2);
        return gRecordedAnswer == 1;
    }

    CYesNoCancel box (line, line2, TRANS ("Cancel"), TRANS ("Yes"), {});
    return box.RunWithTitle (title) == 1;
}

// The framework's box, its second button the framework's own "Cancel".
bool CAlert::AskOkCancel (const juce::String& title, const juce::String& message, const juce::String& okText)
{
    if (gRecordingAlerts)
    {
        gRecordedAlerts.add (title + ": " + message);
        return gRecordedAnswer == 1;
    }
    FinishStartupClock();
    return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::NoIcon, title, message, okText, {}, nullptr, nullptr);
}

// The frame's pointer shows which thing the question is about.
bool CAlert::AskYesCancelAt (const juce::String& title, const juce::String& message, std::optional<juce::Point<int>> at)
{
    if (gRecordingAlerts)
        return AskYesCancel (title, message);
    CYesNoWithArrow box (message, TRANS ("Cancel"), TRANS ("Yes"));
    const int answer = at.has_value() ? box.RunAtPoint (title, *at) : box.RunWithTitle (title);
    return answer == CYesNoWithArrow::RESULT_YES;
}

// The answer recorded questions get.
void CAlert::SetRecordedAnswer (int answer)
{
    gRecordedAnswer = answer;
}

// Counts the sound while recording, else lets the look and feel play it.
void CAlert::PlaySound()
{
    if (gRecordingAlerts)
    {
        ++gRecordedSounds;
        return;
    }
    juce::LookAndFeel::getDefaultLookAndFeel().playAlertSound();
}

// The number of sounds counted.
int CAlert::GetRecordedSounds()
{
    return gRecordedSounds;
}

// Records the message while recording, else shows it under the
// application's name without blocking (held while the windows are built).
void CAlert::Show (const juce::String& message)
{
    if (gRecordingAlerts)
    {
        gRecordedAlerts.add (message);
        return;
    }
    if (gHoldingMessages)
    {
        gHeldMessages.emplace_back (std::nullopt, message);
        return;
    }
    ShowWithoutWaiting (std::nullopt, message);
}

// Records "title: message" while recording, else shows it without blocking
// (held while the windows are built).
void CAlert::Show (const juce::String& title, const juce::String& message)
{
    if (gRecordingAlerts)
    {
        gRecordedAlerts.add (title + ": " + message);
        return;
    }
    if (gHoldingMessages)
    {
        gHeldMessages.emplace_back (title, message);
        return;
    }
    ShowWithoutWaiting (title, message);
}

// Only a flag: Show keeps the messages.
void CAlert::HoldMessages()
{
    gHoldingMessages = true;
}

// The list is taken first, so that a box's own message comes after it.
void CAlert::ShowHeldMessages()
{
    gHoldingMessages = false;
    const auto held = std::move (gHeldMessages);
    gHeldMessages.clear();
    for (const auto& [title, message] : held)
        ShowWithoutWaiting (title, message);
}

// Records the title while recording, else shows it and waits.
void CAlert::ShowModal (const juce::String& title)
{
    if (gRecordingAlerts)
    {
        gRecordedAlerts.add (title);
        return;
    }
    // The box waits for a person: a start-up still being timed is over.
    FinishStartupClock();
    const CModalFocus focus;
    juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::NoIcon, title, {});
}

// A box that is always on top whenever another window is: the window is
// made one for as long as the box waits.
void CAlert::ShowInFrontOf (juce::Component* window, const juce::String& title, const juce::String& message)
{
    if (gRecordingAlerts)
    {
        gRecordedAlerts.add (title + ": " + message);
        return;
    }
    // The window may go while the box waits (a quit).
    juce::Component::SafePointer<juce::Component> owner (window);
    const bool wasOnTop = owner != nullptr && owner->isAlwaysOnTop();
    if (owner != nullptr)
        owner->setAlwaysOnTop (true);
    FinishStartupClock();
    const CModalFocus focus;
    juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, title, message);
    if (owner != nullptr)
        owner->setAlwaysOnTop (wasOnTop);
}

// Keeps later messages in the list.
void CAlert::StartRecording()
{
    gRecordingAlerts = true;
}

// The list of recorded messages.
const juce::StringArray& CAlert::GetRecorded()
{
    return gRecordedAlerts;
}

// Back to showing messages, with an empty list.
void CAlert::Reset()
{
    gRecordingAlerts = false;
    gRecordedAlerts.clear();
    gHoldingMessages = false;
    gHeldMessages.clear();
    gRecordedSounds = 0;
    gRecordedAnswer = 0;
}
