#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The event list window "List Window", 800 x 400 at (800, 100), resizable.
// Until the event list is built its content is empty; the application
// object holds the one window and the main view shows and hides it.
class CListWnd : public juce::DocumentWindow
{
public:
    CListWnd();
    ~CListWnd() override;

    // Hidden, not closed.
    void closeButtonPressed() override;
};

// The event list window, or null.
extern CListWnd* gEventListWindow;
