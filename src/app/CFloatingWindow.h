#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A floating window beside the main window (the keyboard, the film) that is
// on the desktop only while shown: a hidden window keeps no window of the
// system, so nothing of it wakes the program while it waits (the framework
// times each such window's repaints on its own, shown or not). Its size,
// place and always-on-top flag live in the component and come back with it.
class CFloatingWindow : public juce::DocumentWindow
{
public:
    // Titled, silver, close button only, hidden and off the desktop.
    explicit CFloatingWindow (const juce::String& title);

    // Shown: onto the desktop first, then visible; hidden: invisible, then
    // off the desktop.
    void setVisible (bool shouldBeVisible) override;
};
