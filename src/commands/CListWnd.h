#pragma once

#include "commands/CListMainView.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The event list window "List Window", 800 x 400 at (800, 100), resizable,
// showing the event list of the current track-bar (CListMainView, a member
// of the window). The application object holds the one window and the main
// view shows and hides it (Shift+F11).
class CListWnd : public juce::DocumentWindow
{
public:
    CListWnd();
    ~CListWnd() override;

    // Hidden, not closed.
    void closeButtonPressed() override;

    CListMainView m_content;
};

// The event list window, or null.
extern CListWnd* gEventListWindow;

// Hides the event list window when it is visible; otherwise shows it on the
// desktop, in front without taking the keyboard focus, and repaints it.
// Answers whether it is shown now (false without a window).
bool ToggleEventListWindow();
