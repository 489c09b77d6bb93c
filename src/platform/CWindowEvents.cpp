#include "platform/CWindowEvents.h"

// The framework's list of the descriptors its loop waits on, and a way to
// run the handler of one.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <cstdint>

namespace
{
    // Hands out the kept events while its window stands, reports the
    // window's area once the window is deleted, and goes with it. The hand
    // out is posted: what it hands out (a click that chooses an entry) may
    // delete the window, and this watch with it.
    class CWindowWatch : public juce::ComponentListener, private juce::Timer
    {
    public:
        explicit CWindowWatch (juce::Component& window)
        {
            window.addComponentListener (this);
            startTimer (CWindowEvents::HAND_OUT_MS);
        }

        void componentBeingDeleted (juce::Component& window) override
        {
            stopTimer();
            window.removeComponentListener (this);
            CWindowEvents::AfterWindowGone (window.getScreenBounds());
            delete this;
        }

    private:
        void timerCallback() override { juce::MessageManager::callAsync (CWindowEvents::HandOutKeptEvents); }
    };

    // Whether the descriptor is a connection to a named peer (a socket
    // path or an internet address): among the descriptors the framework's
    // loop waits on, only the server's connection is one; its own message
    // pipe is an unnamed socket pair.
    bool IsServerConnection (int fd)
    {
        sockaddr_storage peer {};
        socklen_t length = sizeof (peer);
        if (getpeername (fd, reinterpret_cast<sockaddr*> (&peer), &length) != 0)
            return false;
        if (peer.ss_family == AF_INET || peer.ss_family == AF_INET6)
            return true;
        return peer.ss_family == AF_UNIX && length > offsetof (sockaddr_un, sun_path);
    }
}

// A watch that deletes itself with the window.
void CWindowEvents::WatchWindow (juce::Component& window)
{
    new CWindowWatch (window);
}

// The framework reads its connection only when the connection has more to
// read; run here, its handler finds the events read meanwhile in the queue
// and hands them out, or finds none and returns.
void CWindowEvents::HandOutKeptEvents()
{
    for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        if (IsServerConnection (fd))
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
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
