#include "support/XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <X11/Xatom.h>

#include <algorithm>
#include <functional>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace XScreen
{
    namespace
    {
        // The channel of a pixel value under a mask of the visual.
        juce::uint8 Channel (unsigned long pixel, unsigned long mask)
        {
            if (mask == 0)
                return 0;
            int shift = 0;
            while (((mask >> shift) & 1) == 0)
                ++shift;
            const unsigned long top = mask >> shift;
            return static_cast<juce::uint8> (((pixel & mask) >> shift) * 255 / top);
        }

        // A connection of its own to the server of DISPLAY, closed (with
        // what it still holds sent) when it goes. A function that needs the
        // server to have carried out its requests synchronises before.
        class CServerConnection
        {
        public:
            // Opened on DISPLAY.
            CServerConnection() : m_pDisplay (XOpenDisplay (nullptr)) {}

            // Closed, when it was opened.
            ~CServerConnection()
            {
                if (m_pDisplay != nullptr)
                    XCloseDisplay (m_pDisplay);
            }

            CServerConnection (const CServerConnection&) = delete;
            CServerConnection& operator= (const CServerConnection&) = delete;

            // The connection, null when none opened.
            Display* Get() const { return m_pDisplay; }

            // Whether the server has the XTEST extension, which fakes the
            // keyboard's and the pointer's events.
            bool HasXTest() const
            {
                int event = 0;
                int error = 0;
                int major = 0;
                int minor = 0;
                return XTestQueryExtension (m_pDisplay, &event, &error, &major, &minor) != 0;
            }

        private:
            Display* m_pDisplay;
        };
    }

    namespace
    {
        // The server's key code of each key symbol name, 0 for a name it
        // has no key for.
        std::vector<KeyCode> KeyCodes (Display* display, const juce::StringArray& keySymbolNames)
        {
            std::vector<KeyCode> codes;
            for (const auto& name : keySymbolNames)
            {
                const KeySym symbol = XStringToKeysym (name.toRawUTF8());
                codes.push_back (symbol != NoSymbol ? XKeysymToKeycode (display, symbol) : 0);
            }
            return codes;
        }

        // Whether the server has a key for every name.
        bool AllKnown (const std::vector<KeyCode>& codes)
        {
            return std::find (codes.begin(), codes.end(), KeyCode (0)) == codes.end();
        }
    }

    // A connection of its own: XSync on it waits for the server, which has
    // by then drawn what the program's connection sent before.
    juce::Image Grab (juce::Rectangle<int> screenArea)
    {
        const CServerConnection connection;
        Display* display = connection.Get();
        if (display == nullptr)
            return {};

        const int screen = DefaultScreen (display);
        const juce::Rectangle<int> whole (0, 0, DisplayWidth (display, screen), DisplayHeight (display, screen));
        const auto area = screenArea.getIntersection (whole);
        juce::Image picture;

        XSync (display, False);
        if (! area.isEmpty())
            if (XImage* image = XGetImage (display, RootWindow (display, screen), area.getX(), area.getY(),
                                           static_cast<unsigned int> (area.getWidth()), static_cast<unsigned int> (area.getHeight()),
                                           AllPlanes, ZPixmap))
            {
                picture = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
                const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
                for (int y = 0; y < area.getHeight(); ++y)
                    for (int x = 0; x < area.getWidth(); ++x)
                    {
                        const unsigned long value = XGetPixel (image, x, y);
                        pixels.setPixelColour (x, y, juce::Colour (Channel (value, image->red_mask), Channel (value, image->green_mask),
                                                                   Channel (value, image->blue_mask)));
                    }
                XDestroyImage (image);
            }

        return picture;
    }

    // Warped on a connection of its own, which is then synchronised.
    void MovePointer (juce::Point<int> screenPoint)
    {
        const CServerConnection connection;
        Display* display = connection.Get();
        if (display == nullptr)
            return;
        XWarpPointer (display, 0, DefaultRootWindow (display), 0, 0, 0, 0, screenPoint.x, screenPoint.y);
        XSync (display, False);
    }

    // The left one is button 1.
    bool PressLeftButton (bool down)
    {
        return PressButton (1, down);
    }

    // Through the XTEST extension, on a connection of its own.
    bool PressButton (int button, bool down)
    {
        return SendButtonEvents (button, { down });
    }

    // One press and release after another, in one request.
    bool ClickButton (int button, int times)
    {
        return ClickButtonWithKeys (button, times, {});
    }

    // The keys down, the presses and releases, the keys up in the opposite
    // order, on one connection synchronised once at the end.
    bool ClickButtonWithKeys (int button, int times, const juce::StringArray& heldKeySymbolNames)
    {
        const CServerConnection connection;
        Display* display = connection.Get();
        if (display == nullptr)
            return false;
        const std::vector<KeyCode> codes = KeyCodes (display, heldKeySymbolNames);
        bool sent = connection.HasXTest() && AllKnown (codes);
        if (sent)
        {
            for (const auto code : codes)
                XTestFakeKeyEvent (display, code, True, CurrentTime);
            for (int k = 0; sent && k < times; ++k)
                sent = XTestFakeButtonEvent (display, static_cast<unsigned int> (button), True, CurrentTime) != 0
                       && XTestFakeButtonEvent (display, static_cast<unsigned int> (button), False, CurrentTime) != 0;
            for (auto code = codes.rbegin(); code != codes.rend(); ++code)
                XTestFakeKeyEvent (display, *code, False, CurrentTime);
        }
        XSync (display, False);
        return sent;
    }

    // Through the XTEST extension, each event in order on one connection,
    // synchronised once at the end.
    bool SendButtonEvents (int button, const std::vector<bool>& downs)
    {
        const CServerConnection connection;
        Display* display = connection.Get();
        if (display == nullptr)
            return false;
        bool sent = connection.HasXTest();
        for (std::size_t k = 0; sent && k < downs.size(); ++k)
            sent = XTestFakeButtonEvent (display, static_cast<unsigned int> (button), downs[k] ? True : False, CurrentTime) != 0;
        XSync (display, False);
        return sent;
    }

    // Through the XTEST extension, on a connection of its own that is
    // synchronised at the end: the server has queued every event by then.
    bool StrikeKeys (const juce::StringArray& keySymbolNames)
    {
        const CServerConnection connection;
        Display* display = connection.Get();
        if (display == nullptr)
            return false;
        const std::vector<KeyCode> codes = KeyCodes (display, keySymbolNames);
        const bool struck = connection.HasXTest() && AllKnown (codes);
        if (struck)
        {
            for (const auto code : codes)
                XTestFakeKeyEvent (display, code, True, CurrentTime);
            for (auto code = codes.rbegin(); code != codes.rend(); ++code)
                XTestFakeKeyEvent (display, *code, False, CurrentTime);
        }
        XSync (display, False);
        return struck;
    }

    // Asked of the server on a connection of its own.
    void* FocusWindow()
    {
        const CServerConnection connection;
        Display* display = connection.Get();
        if (display == nullptr)
            return nullptr;
        Window focus = 0;
        int revert = 0;
        XGetInputFocus (display, &focus, &revert);
        if (focus == PointerRoot)
            focus = DefaultRootWindow (display);
        return reinterpret_cast<void*> (static_cast<std::uintptr_t> (focus));
    }

    // From the window's attributes and its corner translated to the root.
    bool WindowShownAt (void* nativeWindow, juce::Point<int> screenOrigin)
    {
        const CServerConnection connection;
        Display* display = connection.Get();
        if (display == nullptr || nativeWindow == nullptr)
            return false;
        const auto window = static_cast<Window> (reinterpret_cast<std::uintptr_t> (nativeWindow));
        XWindowAttributes attributes {};
        bool shown = XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
        if (shown)
        {
            int x = 0;
            int y = 0;
            Window child = 0;
            shown = XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child) != 0
                    && x == screenOrigin.x && y == screenOrigin.y;
        }
        return shown;
    }

    // Pixel by pixel.
    double DifferingShare (const juce::Image& a, const juce::Image& b, int tolerance)
    {
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
            return 1.0;

        int differing = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y);
                const auto q = b.getPixelAt (x, y);
                const int most = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                             std::abs (p.getBlue() - q.getBlue()) });
                differing += most > tolerance ? 1 : 0;
            }
        return static_cast<double> (differing) / (a.getWidth() * a.getHeight());
    }

    // Read back with Grab.
    int InkedIn (juce::Rectangle<int> screenArea)
    {
        const auto screen = Grab (screenArea);
        int inked = 0;
        for (int y = 0; y < screen.getHeight(); ++y)
            for (int x = 0; x < screen.getWidth(); ++x)
                inked += screen.getPixelAt (x, y).getBrightness() < 0.4f ? 1 : 0;
        return inked;
    }

    // Walks the root's children: without a window manager the program's
    // windows are among them, with one they are a level further down.
    juce::StringArray ShownWindowNamesOf (int processId)
    {
        juce::StringArray names;
        const CServerConnection connection;
        Display* display = connection.Get();
        if (display == nullptr)
            return names;

        const Atom pidAtom = XInternAtom (display, "_NET_WM_PID", True);
        const std::function<void (Window, int)> visit = [&] (Window window, int depth) {
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
                return;
            for (unsigned int i = 0; i < count; ++i)
            {
                XWindowAttributes attributes {};
                if (XGetWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
                    continue;
                Atom type = 0;
                int format = 0;
                unsigned long items = 0, left = 0;
                unsigned char* data = nullptr;
                bool ours = false;
                if (pidAtom != None
                    && XGetWindowProperty (display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                           &items, &left, &data) == Success
                    && data != nullptr)
                {
                    ours = items == 1 && static_cast<int> (*reinterpret_cast<unsigned long*> (data)) == processId;
                }
                if (data != nullptr)
                    XFree (data);
                if (ours)
                {
                    // The framework writes the name as UTF8_STRING, which
                    // XFetchName does not read.
                    unsigned char* name = nullptr;
                    unsigned long length = 0;
                    juce::String text;
                    if (XGetWindowProperty (display, children[i], XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type,
                                            &format, &length, &left, &name) == Success
                        && name != nullptr)
                        text = juce::String::fromUTF8 (reinterpret_cast<const char*> (name), static_cast<int> (length));
                    if (name != nullptr)
                        XFree (name);
                    names.add (text);
                }
                else if (depth < 2)
                {
                    visit (children[i], depth + 1);
                }
            }
            if (children != nullptr)
                XFree (children);
        };
        XSync (display, False);
        visit (DefaultRootWindow (display), 0);
        return names;
    }
}
