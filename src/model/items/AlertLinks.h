#pragma once

// How the model and the file readers tell the user of a failure: the
// application's alert module (app/CAlert) installs the entries at start-up
// (InstallProgramLinks); until it does, a message or sound asked for here is
// dropped.

#include <juce_core/juce_core.h>

struct TAlertLinks
{
    // Shows a message ("Memory Error!" and the like).
    void (*showMessage) (const juce::String& message) = nullptr;
    // Shows a message under a title.
    void (*showTitled) (const juce::String& title, const juce::String& message) = nullptr;
    // Asks a question of two lines with "Yes" and "No" under a title and
    // waits; true for Yes.
    bool (*askYesNo) (const juce::String& title, const juce::String& line, const juce::String& line2) = nullptr;
    // Asks with "OK" named okText and "Cancel" under a title and waits;
    // true for OK.
    bool (*askOkCancel) (const juce::String& title, const juce::String& message, const juce::String& okText) = nullptr;
    // Plays the alert sound for a refused edit.
    void (*playSound) () = nullptr;
};

extern TAlertLinks gAlertLinks;

// Shows the message through the installed entry; nothing without one.
void ShowAlert (const juce::String& message);
// Shows the message under a title through the installed entry; nothing without one.
void ShowAlert (const juce::String& title, const juce::String& message);
// Plays the alert sound through the installed entry; nothing without one.
void PlayAlertSound();

// Removes the installed entries.
void ResetAlertLinks();
