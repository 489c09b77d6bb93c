// The events the framework reads off the X server's connection outside its
// own handler reach their windows without waiting for a further event: a
// turn of the mouse wheel, sent while the program was busy and read into
// the framework's queue by a round trip, is handed to the window by the
// loop's next turn.

#include "platform/CWindowEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#undef KeyPress
#undef SIZEOF
#include <juce_gui_basics/native/x11/juce_linux_XWindowSystem.h>

#include <cstdint>

namespace
{
    // Runs the message loop until the condition holds, at most sixty
    // seconds.
    template <typename Condition>
    bool WindowEventsRunUntil (Condition condition)
    {
        const auto started = juce::Time::getMillisecondCounter();
        while (! condition() && juce::Time::getMillisecondCounter() - started < 60000)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        return condition();
    }

    // A top-level window that counts the turns of the wheel over it.
    class CWheelWindow : public juce::Component
    {
    public:
        CWheelWindow()
        {
            setBounds (120, 120, 200, 150);
            addToDesktop (0);
            setVisible (true);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::white);
            ++m_paints;
        }

        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++m_wheelTurns; }

        int m_paints = 0;
        int m_wheelTurns = 0;
    };

    // A step of the wheel (the server's button 4) at the window's centre,
    // sent to it through a connection of the test's own; false when none
    // could be sent.
    bool SendWheelStep (juce::Component& window)
    {
        Display* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return false;
        const auto target = static_cast<::Window> (reinterpret_cast<std::uintptr_t> (window.getPeer()->getNativeHandle()));
        const auto centre = window.getLocalBounds().getCentre();
        const auto onScreen = window.getScreenBounds().getCentre();
        XEvent event {};
        event.xbutton.type = ButtonPress;
        event.xbutton.window = target;
        event.xbutton.root = DefaultRootWindow (display);
        event.xbutton.time = CurrentTime;
        event.xbutton.x = centre.x;
        event.xbutton.y = centre.y;
        event.xbutton.x_root = onScreen.x;
        event.xbutton.y_root = onScreen.y;
        event.xbutton.button = Button4;
        event.xbutton.same_screen = True;
        XSendEvent (display, target, False, ButtonPressMask, &event);
        XSync (display, False);
        XCloseDisplay (display);
        return true;
    }
}

// A step of the wheel, on the connection before the program asks the
// server for anything, is read with the answer to that question; the
// program's loop hands it to the window at its next turn, though the
// connection has nothing more to read. The window's first paint and a
// first step, taken as the server's news wake the loop, come before: what
// the window's start sends is then read and handed out.
TEST (CWindowEvents, AnEventReadWithAnAnswerReachesItsWindow)
{
    auto* display = static_cast<Display*> (juce::XWindowSystem::getInstance()->getDisplay());
    if (display == nullptr)
        GTEST_SKIP() << "no X server";

    CWindowEvents::CQueueWatch watch;
    ASSERT_TRUE (watch.IsHearing());
    CWheelWindow window;
    ASSERT_NE (window.getPeer(), nullptr);
    ASSERT_TRUE (WindowEventsRunUntil ([&window] { return window.m_paints > 0; })) << "the window never painted";
    ASSERT_TRUE (SendWheelStep (window));
    ASSERT_TRUE (WindowEventsRunUntil ([&window] { return window.m_wheelTurns == 1; })) << "the first step never came";

    ASSERT_TRUE (SendWheelStep (window));
    // A round trip on the program's connection, as a look at the pointer or
    // a repaint's wait makes: its answer brings the step in with it.
    XSync (display, False);
    ASSERT_GT (XEventsQueued (display, QueuedAlready), 0) << "the step was not read with the answer";

    EXPECT_TRUE (WindowEventsRunUntil ([&window] { return window.m_wheelTurns == 2; })) << "the step waits in the queue";
    EXPECT_EQ (window.m_wheelTurns, 2);
}
