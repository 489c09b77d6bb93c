#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What lies under a window of the program that has gone, painted again at
// once. The framework destroys a window and waits for the X server to
// finish (XSync); the events the server sends meanwhile, among them the
// Expose of the window that lay under the gone one, are read into the
// client's queue then. The framework looks at that queue only when the
// connection has more to read, so when the window went outside its X event
// handler (a menu or a pop-over closed from a posted message or a modal
// loop) the Expose waits for the next event from the server, the pointer's
// next move, and the picture of the closed window stays on the screen until
// then. So once a watched window has gone, the other windows of the program
// repaint the area it covered, and a harmless message sent to one of them
// gives the framework's handler something to read, with which it hands out
// the events that waited.
class CWindowEvents
{
public:
    // Once the window (a top-level one of the program: a menu, a call-out
    // box) is deleted, what it covered is painted again.
    static void WatchWindow (juce::Component& window);

    // Soon, after what runs now has returned: the showing windows of the
    // program repaint their part of the screen area, and the events the
    // framework has read and kept reach their windows.
    static void AfterWindowGone (juce::Rectangle<int> screenArea);

    // A message to a showing window of the program, sent now through a
    // connection of its own; nothing without a display or a window. Once
    // the framework reads it, it hands out every event it had read and kept.
    static void SendWakeMessage();

    // What the framework reads into its queue outside its handler of the
    // connection (the events a round trip's answer brings in with it, the
    // scan for a repaint's completion) waits there unseen until the
    // connection has more to read: the next event the server sends, in a
    // person's session their next mouse move. Escape in a standing menu, a
    // click beside it, a window's new place, a change of focus would then
    // reach the program late, after the person's next move, and so arrive
    // in whatever window stands then (a window's old place handed to a menu
    // opened since shuts it), and a press's release read while the press
    // was handled (the pressed button's repaint waits for the server) would
    // leave the framework holding the button: a click on Done would do
    // nothing and a drag would not end. This watch, made by the application for its
    // run, hears every event the framework's connection puts in its queue
    // and wakes the event loop, whose next turn hands the waiting events out
    // through the framework's own handler of the connection, in the order
    // the server sent them. Nothing without a display.
    class CQueueWatch
    {
    public:
        CQueueWatch();
        ~CQueueWatch();

        CQueueWatch (const CQueueWatch&) = delete;
        CQueueWatch& operator= (const CQueueWatch&) = delete;

        // Whether it is hearing the framework's connection.
        bool IsHearing() const { return m_wakeFd >= 0; }

    private:
        void HandOut();

        void* m_pDisplay = nullptr;   // the framework's connection (Display*); null without a display
        int m_wakeFd = -1;            // made readable to wake the loop; -1 while not hearing
    };
};
