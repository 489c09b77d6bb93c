#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Shows a real pop-up menu on the (virtual) screen for tests that look at it.
namespace PopupMenuOnScreen
{
    // Shows the menu with its top-left corner near the point, beside a
    // focused window of the program (a menu of a process without the focus
    // closes at once), asking again until its window shows: a busy machine
    // may map the host window late. While the menu's window shows, whileShown
    // is called with it; then the menu is dismissed and the host closed.
    // False when the menu never showed. The options (columns and the like)
    // are the menu's own; their target becomes the point.
    bool Show (const juce::PopupMenu& menu, juce::Point<int> at, const std::function<void (juce::Component& window)>& whileShown,
               const juce::PopupMenu::Options& options = juce::PopupMenu::Options());
}
