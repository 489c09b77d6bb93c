// Times a start of the program from outside, as an X client: from just
// before the program is started to its window on the screen, and to the
// window's answer to a key.
//
//   staverly_startup_probe TITLE KEY EFFECT -- PROGRAM [ARGUMENT ...]
//
// TITLE: text the window's title must contain (the New Score dialog's
// "New Score", or the main window's "[name of the score]"). Once a window
// with that title is mapped, the probe gives it the input focus (as a window
// manager gives a new window) and sends KEY through the XTest extension:
// "Escape" or "Alt+f". EFFECT is what shows the key was answered: "unmap"
// (the window goes: Escape on a dialog) or "menu" (a pop-up window of the
// program maps: the File menu of the main window).
//
// The key is pressed again every 20 ms until it is answered (one pressed
// before the window has taken the keyboard focus is lost, as a person's
// is), so the answer's time is known to 20 ms.
//
// Prints one line: "mapped_ms answered_ms keys", the first two from the
// program's start, the last how many times the key was pressed; then ends
// the program (SIGTERM, then SIGKILL) and exits 0; exits 1 with a message
// when the program ends first or nothing happens within 60 s.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
    using TClock = std::chrono::steady_clock;

    constexpr int GIVE_UP_MS = 60000;
    constexpr int RESEND_MS = 20;

    double MsSince (TClock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (TClock::now() - start).count();
    }

    // The window's title: the bytes of _NET_WM_NAME or of WM_NAME (the
    // framework stores it as UTF-8 text); empty when none or when the
    // window has gone.
    std::string TitleOf (Display* display, Window window)
    {
        for (const Atom property : { XInternAtom (display, "_NET_WM_NAME", False), static_cast<Atom> (XA_WM_NAME) })
        {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            std::string title;
            if (XGetWindowProperty (display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                                    &data)
                    == Success
                && data != nullptr && format == 8)
                title.assign (reinterpret_cast<const char*> (data), count);
            if (data != nullptr)
                XFree (data);
            if (! title.empty())
                return title;
        }
        return {};
    }

    bool IsMapped (Display* display, Window window)
    {
        XWindowAttributes attributes {};
        return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
    }

    // A pop-up (a menu): a window that no window manager would place.
    bool IsPopup (Display* display, Window window)
    {
        XWindowAttributes attributes {};
        return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.override_redirect;
    }

    // X errors of windows that went between an event and a question about
    // them are expected.
    int IgnoreErrors (Display*, XErrorEvent*)
    {
        return 0;
    }

    // The key's press and release; "Alt+x" holds the left Alt around it.
    void SendKey (Display* display, const std::string& key)
    {
        std::string name = key;
        const bool alt = name.rfind ("Alt+", 0) == 0;
        if (alt)
            name = name.substr (4);

        const KeyCode code = XKeysymToKeycode (display, XStringToKeysym (name.c_str()));
        const KeyCode altCode = XKeysymToKeycode (display, XK_Alt_L);
        if (alt)
            XTestFakeKeyEvent (display, altCode, True, CurrentTime);
        XTestFakeKeyEvent (display, code, True, CurrentTime);
        XTestFakeKeyEvent (display, code, False, CurrentTime);
        if (alt)
            XTestFakeKeyEvent (display, altCode, False, CurrentTime);
        XFlush (display);
    }

    void EndProgram (pid_t pid)
    {
        kill (pid, SIGTERM);
        for (int i = 0; i < 200; ++i)
        {
            if (waitpid (pid, nullptr, WNOHANG) == pid)
                return;
            usleep (10000);
        }
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }
}

int main (int argc, char* argv[])
{
    if (argc < 6 || std::strcmp (argv[4], "--") != 0)
    {
        std::fprintf (stderr, "usage: %s TITLE KEY unmap|menu -- PROGRAM [ARGUMENT ...]\n", argv[0]);
        return 2;
    }

    const std::string wantedTitle = argv[1];
    const std::string key = argv[2];
    const bool byMenu = std::strcmp (argv[3], "menu") == 0;

    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::fprintf (stderr, "cannot open the display\n");
        return 2;
    }
    XSetErrorHandler (IgnoreErrors);
    const Window root = DefaultRootWindow (display);
    // Every window the program makes is a child of the root without a
    // window manager: its creation and mapping are told here.
    XSelectInput (display, root, SubstructureNotifyMask);
    XSync (display, False);

    const auto start = TClock::now();
    const pid_t pid = fork();
    if (pid == 0)
    {
        // The program's own output goes to the error stream: the output
        // stream carries the figures only.
        dup2 (2, 1);
        execvp (argv[5], argv + 5);
        std::perror ("exec");
        _exit (127);
    }

    Window target = None;
    double mappedMs = -1.0, answeredMs = -1.0;
    int keys = 0;
    pollfd connection { ConnectionNumber (display), POLLIN, 0 };

    // A window is the target once it is mapped with the title; its title
    // may come after its mapping, so its property changes are watched too.
    auto consider = [&] (Window window) {
        if (target != None || ! IsMapped (display, window))
            return;
        if (TitleOf (display, window).find (wantedTitle) == std::string::npos)
            return;
        target = window;
        mappedMs = MsSince (start);
        XSetInputFocus (display, target, RevertToParent, CurrentTime);
        SendKey (display, key);
        ++keys;
    };

    while (answeredMs < 0.0)
    {
        if (waitpid (pid, nullptr, WNOHANG) == pid)
        {
            std::fprintf (stderr, "the program ended before its window answered\n");
            return 1;
        }
        if (MsSince (start) > GIVE_UP_MS)
        {
            std::fprintf (stderr, "no answer within %d ms (mapped: %.1f)\n", GIVE_UP_MS, mappedMs);
            EndProgram (pid);
            return 1;
        }

        if (XPending (display) == 0)
        {
            // A key that comes before the window has taken the keyboard
            // focus for itself is lost, as a person's would be: the key is
            // pressed again every RESEND_MS until it is answered.
            if (poll (&connection, 1, target != None ? RESEND_MS : 100) == 0 && target != None)
            {
                XSetInputFocus (display, target, RevertToParent, CurrentTime);
                SendKey (display, key);
                ++keys;
            }
            continue;
        }

        XEvent event;
        XNextEvent (display, &event);
        switch (event.type)
        {
            case CreateNotify:
                XSelectInput (display, event.xcreatewindow.window, PropertyChangeMask | StructureNotifyMask);
                consider (event.xcreatewindow.window);
                break;
            case MapNotify:
                if (target != None && byMenu && event.xmap.window != target && IsPopup (display, event.xmap.window))
                    answeredMs = MsSince (start);
                else
                    consider (event.xmap.window);
                break;
            case UnmapNotify:
            case DestroyNotify:
                if (target != None && ! byMenu && event.xany.window == target)
                    answeredMs = MsSince (start);
                break;
            case PropertyNotify:
                consider (event.xproperty.window);
                break;
            default:
                break;
        }
    }

    if (byMenu)
        SendKey (display, "Escape");
    std::printf ("%.1f %.1f %d\n", mappedMs, answeredMs, keys);
    std::fflush (stdout);
    EndProgram (pid);
    XCloseDisplay (display);
    return 0;
}
