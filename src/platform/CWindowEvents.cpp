#include "platform/CWindowEvents.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
// Xlib's names of event types and of the key press event must not reach
// the framework's declarations of its window system or a later file of the
// same batch.
#undef KeyPress
#undef SIZEOF
#include <juce_gui_basics/native/x11/juce_linux_XWindowSystem.h>
// The framework's way to run its handler of one of the descriptors its
// loop waits on.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>

// Xlib's hook on the conversion of each event the connection reads, from
// its header for extensions, which C++ cannot include (it defines min and
// max as macros).
extern "C"
{
    struct _xEvent;
    Bool (*XESetWireToEvent (Display* display, int eventNumber,
                             Bool (*proc) (Display*, XEvent*, struct _xEvent*))) (Display*, XEvent*, struct _xEvent*);
}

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

    // What the queue watch's hook needs: Xlib calls it with no context of
    // ours.
    struct TQueueHook
    {
        using TConvert = Bool (*) (Display*, XEvent*, struct _xEvent*);

        std::atomic<int> wakeFd { -1 };               // written once per event queued; -1 while no watch hears
        std::array<TConvert, LASTEvent> previous {};  // Xlib's own conversion of each core event type
    };

    TQueueHook& QueueHook()
    {
        static TQueueHook hook;
        return hook;
    }

    // The core event types a person's input and the window system's news
    // come as (key press up to mapping notify).
    constexpr int FIRST_HEARD_TYPE = 2;
    constexpr int LAST_HEARD_TYPE = 34;

    // Xlib's conversion of the event read off the connection, then a wake
    // of the loop when the event goes into the queue. Runs inside Xlib,
    // which holds the connection: only the descriptor is written.
    Bool HearQueuedEvent (Display* display, XEvent* event, struct _xEvent* wire)
    {
        auto& hook = QueueHook();
        const int type = *reinterpret_cast<const unsigned char*> (wire) & 0x7f;
        const auto convert = type < LASTEvent ? hook.previous[static_cast<std::size_t> (type)] : nullptr;
        if (convert == nullptr)
            return False;
        const Bool queued = convert (display, event, wire);
        if (const int fd = hook.wakeFd.load(); queued && fd >= 0)
        {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = write (fd, &one, sizeof (one));
        }
        return queued;
    }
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

// Hears the framework's connection from now on; what it read before is
// handed out by the loop's next turn.
CWindowEvents::CQueueWatch::CQueueWatch()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto& hook = QueueHook();
    if (display == nullptr || hook.wakeFd >= 0)
        return;
    m_wakeFd = eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0)
        return;
    m_pDisplay = display;

    // Held while the hooks change, so that no event is converted by a hook
    // whose predecessor is not yet known.
    XLockDisplay (display);
    for (int type = FIRST_HEARD_TYPE; type <= LAST_HEARD_TYPE; ++type)
        hook.previous[static_cast<std::size_t> (type)] = XESetWireToEvent (display, type, HearQueuedEvent);
    XUnlockDisplay (display);
    hook.wakeFd = m_wakeFd;
    juce::LinuxEventLoop::registerFdCallback (m_wakeFd, [this] (int) { HandOut(); });

    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write (m_wakeFd, &one, sizeof (one));
}

// Xlib's own conversions back, while the framework's connection is open.
CWindowEvents::CQueueWatch::~CQueueWatch()
{
    if (m_wakeFd < 0)
        return;
    juce::LinuxEventLoop::unregisterFdCallback (m_wakeFd);
    auto& hook = QueueHook();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    hook.wakeFd = -1;
    if (windowSystem != nullptr && windowSystem->getDisplay() == m_pDisplay)
    {
        auto* display = static_cast<Display*> (m_pDisplay);
        XLockDisplay (display);
        for (int type = FIRST_HEARD_TYPE; type <= LAST_HEARD_TYPE; ++type)
            XESetWireToEvent (display, type, hook.previous[static_cast<std::size_t> (type)]);
        XUnlockDisplay (display);
    }
    close (m_wakeFd);
}

// The wake taken; the events that wait go out through the framework's
// handler of its connection, as when the connection has more to read.
void CWindowEvents::CQueueWatch::HandOut()
{
    std::uint64_t wakes = 0;
    [[maybe_unused]] const auto got = read (m_wakeFd, &wakes, sizeof (wakes));
    auto* display = static_cast<Display*> (m_pDisplay);
    if (XEventsQueued (display, QueuedAlready) > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (ConnectionNumber (display));
}

// X11 names a key event type KeyPress; the macro must not reach the
// framework's headers in a later file compiled in the same batch.
#undef KeyPress
