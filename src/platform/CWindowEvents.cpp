#include "platform/CWindowEvents.h"

#include <X11/Xlib.h>

#include <cstdint>

namespace
{
    // Reports its window's area once the window is deleted, and goes with
    // it.
    class CGoneWindowWatch : public juce::ComponentListener
    {
    public:
        explicit CGoneWindowWatch (juce::Component& window) { window.addComponentListener (this); }

        void componentBeingDeleted (juce::Component& window) override
        {
            window.removeComponentListener (this);
            CWindowEvents::AfterWindowGone (window.getScreenBounds());
            delete this;
        }
    };
}

// A watch that deletes itself with the window.
void CWindowEvents::WatchWindow (juce::Component& window)
{
    new CGoneWindowWatch (window);
}

// Posted: a window being deleted is destroyed at the server only after its
// listeners have heard of it.
void CWindowEvents::AfterWindowGone (juce::Rectangle<int> screenArea)
{
    juce::MessageManager::callAsync ([screenArea] {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i); window != nullptr && window->isShowing())
                window->repaint (window->getLocalArea (nullptr, screenArea));
        SendWakeMessage();
    });
}

// A client message of a type the framework does not know, to the first
// showing top-level window; the framework reads it and passes it by.
void CWindowEvents::SendWakeMessage()
{
    ::Window target = 0;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents() && target == 0; ++i)
        if (auto* window = desktop.getComponent (i); window != nullptr && window->isShowing())
            if (auto* peer = window->getPeer())
                target = static_cast<::Window> (reinterpret_cast<std::uintptr_t> (peer->getNativeHandle()));
    if (target == 0)
        return;

    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = XInternAtom (display, "_STAVERLY_WAKE", False);
    event.xclient.format = 32;
    XSendEvent (display, target, False, NoEventMask, &event);
    XFlush (display);
    XCloseDisplay (display);
}

// A connection of its own, for the pointer's state at the server; every
// press in any of the program's windows is heard.
CWindowEvents::CReleaseWatch::CReleaseWatch() : m_pDisplay (XOpenDisplay (nullptr))
{
    if (m_pDisplay != nullptr)
        juce::Desktop::getInstance().addGlobalMouseListener (this);
}

// The connection closed.
CWindowEvents::CReleaseWatch::~CReleaseWatch()
{
    stopTimer();
    if (m_pDisplay != nullptr)
    {
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
        XCloseDisplay (static_cast<Display*> (m_pDisplay));
    }
}

// A press starts the looks; its release is what may be kept waiting.
void CWindowEvents::CReleaseWatch::mouseDown (const juce::MouseEvent&)
{
    if (! isTimerRunning())
        startTimer (50);
}

// The looks stop once the framework's pointer holds no button; a wake each
// look while the server's buttons are all up and the pointer's are not. The
// pointer's own state, not the modifier keys': asking for the modifiers as
// they are now (anything in the press's handling may) sets those from the
// server, which has had the release, while the release itself still waits
// unread and the pointer still holds the button.
void CWindowEvents::CReleaseWatch::timerCallback()
{
    if (juce::Desktop::getInstance().getNumDraggingMouseSources() == 0)
    {
        stopTimer();
        return;
    }

    auto* display = static_cast<Display*> (m_pDisplay);
    ::Window root = 0;
    ::Window child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (XQueryPointer (display, DefaultRootWindow (display), &root, &child, &rootX, &rootY, &x, &y, &mask) == 0)
        return;
    if ((mask & (Button1Mask | Button2Mask | Button3Mask)) == 0)
        SendWakeMessage();
}

// X11 names a key event type KeyPress; the macro must not reach the
// framework's headers in a later file compiled in the same batch.
#undef KeyPress
