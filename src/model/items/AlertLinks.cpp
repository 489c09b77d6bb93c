#include "model/items/AlertLinks.h"

TAlertLinks gAlertLinks;

// The message entry, when installed.
void ShowAlert (const juce::String& message)
{
    if (gAlertLinks.showMessage != nullptr)
        gAlertLinks.showMessage (message);
}

// The titled entry, when installed.
void ShowAlert (const juce::String& title, const juce::String& message)
{
    if (gAlertLinks.showTitled != nullptr)
        gAlertLinks.showTitled (title, message);
}

// The sound entry, when installed.
void PlayAlertSound()
{
    if (gAlertLinks.playSound != nullptr)
        gAlertLinks.playSound();
}

// No entries installed.
void ResetAlertLinks()
{
    gAlertLinks = TAlertLinks {};
}
