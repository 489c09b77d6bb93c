#include "platform/CDisplayProbe.h"

#include <X11/Xlib.h>

// Opens and closes a connection to the X display to see that it is there.
bool CDisplayProbe::CanOpenDisplay()
{
    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    XCloseDisplay (display);
    return true;
}

// X11 names a key event type KeyPress; the macro must not reach the
// framework's headers in a later file compiled in the same batch.
#undef KeyPress
