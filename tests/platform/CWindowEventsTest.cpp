// The events the framework reads off the X server's connection outside its
// own handler reach their windows without waiting for a further event: a
// turn of the mouse wheel, or the release of a press the window has had,
// sent while the program was busy and read into the framework's queue by a
// round trip, is handed to the window by the loop's next turn.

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
#include <functional>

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

    // A top-level window that counts the turns of the wheel over it and the
    // presses and releases of a button in it.
    class CCountingWindow : public juce::Component
    {
    public:
        CCountingWindow()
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
        void mouseDown (const juce::MouseEvent&) override { ++m_presses; }
        void mouseUp (const juce::MouseEvent&) override { ++m_releases; }

        int m_paints = 0;
        int m_wheelTurns = 0;
        int m_presses = 0;
        int m_releases = 0;
    };

    // A press (or release) of the server's button at the window's centre,
    // sent to it through a connection of the test's own; false when none
    // could be sent. A release says the button was down, as the server's
    // does.
    bool SendButton (juce::Component& window, unsigned int button, bool press)
    {
        Display* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return false;
        const auto target = static_cast<::Window> (reinterpret_cast<std::uintptr_t> (window.getPeer()->getNativeHandle()));
        const auto centre = window.getLocalBounds().getCentre();
        const auto onScreen = window.getScreenBounds().getCentre();
        XEvent event {};
        event.xbutton.type = press ? ButtonPress : ButtonRelease;
        event.xbutton.window = target;
        event.xbutton.root = DefaultRootWindow (display);
        event.xbutton.time = CurrentTime;
        event.xbutton.x = centre.x;
        event.xbutton.y = centre.y;
        event.xbutton.x_root = onScreen.x;
        event.xbutton.y_root = onScreen.y;
        event.xbutton.button = button;
        event.xbutton.state = press ? 0 : Button1Mask << (button - Button1);
        event.xbutton.same_screen = True;
        XSendEvent (display, target, False, press ? ButtonPressMask : ButtonReleaseMask, &event);
        XSync (display, False);
        XCloseDisplay (display);
        return true;
    }
}

// An event on the connection before the program asks the server for
// anything is read with the answer to that question; the program's loop
// hands it to the window at its next turn, though the connection has
// nothing more to read. Each case's first event, taken as the server's news
// wake the loop, comes before: a first step of the wheel, or the press whose
// release is then kept (a release left waiting would leave the framework
// holding the button, so the click would never end). The window's first
// paint comes first of all: what the window's start sends is then read and
// handed out.
TEST (CWindowEvents, AnEventReadWithAnAnswerReachesItsWindow)
{
    auto* display = static_cast<Display*> (juce::XWindowSystem::getInstance()->getDisplay());
    if (display == nullptr)
        GTEST_SKIP() << "no X server";

    struct TCase
    {
        const char* name;
        unsigned int button;
        bool keptIsPress;   // the kept event a press (a press comes first)
        std::function<int (const CCountingWindow&)> count;   // what the events reach
    };
    const TCase cases[] = {
        { "a step of the wheel", Button4, true, [] (const CCountingWindow& w) { return w.m_wheelTurns; } },
        { "a press's release", Button1, false, [] (const CCountingWindow& w) { return w.m_presses + w.m_releases; } },
    };

    CWindowEvents::CQueueWatch watch;
    ASSERT_TRUE (watch.IsHearing());
    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.name);
        CCountingWindow window;
        ASSERT_NE (window.getPeer(), nullptr);
        ASSERT_TRUE (WindowEventsRunUntil ([&window] { return window.m_paints > 0; })) << "the window never painted";
        ASSERT_TRUE (SendButton (window, each.button, true));
        ASSERT_TRUE (WindowEventsRunUntil ([&] { return each.count (window) == 1; })) << "the first event never came";

        ASSERT_TRUE (SendButton (window, each.button, each.keptIsPress));
        // A round trip on the program's connection, as a look at the
        // pointer or a repaint's wait makes: its answer brings the event in
        // with it.
        XSync (display, False);
        ASSERT_GT (XEventsQueued (display, QueuedAlready), 0) << "the event was not read with the answer";

        EXPECT_TRUE (WindowEventsRunUntil ([&] { return each.count (window) == 2; })) << "the event waits in the queue";
        EXPECT_EQ (each.count (window), 2);
        EXPECT_EQ (juce::Desktop::getInstance().getNumDraggingMouseSources(), 0) << "no button is held";
    }
}
