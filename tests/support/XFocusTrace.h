#pragma once

// A record of where the X server's input focus went, taken on a connection
// of its own by a thread that asks the server every two milliseconds, for a
// failure's message: a pop-up menu that closes by itself was closed by the
// framework because no window of the program held the focus, and which
// window took it, and when, is what tells the cause.

#include <juce_gui_basics/juce_gui_basics.h>

namespace XFocusTrace
{
    // Starts the record (once a process; nothing when no display opens).
    void Start();

    // The focus changes of the last milliseconds, oldest first, each with
    // its age in ms and the window named as the program's peers name it
    // (the main window, a dialog, a menu) or as the server gives it (the
    // root, "pointer root", none); ends with the framework's own view: the
    // process in front or not, the focused component and the focused peers.
    // To be called on the message thread.
    juce::String Recent (int milliseconds = 3000);
}
