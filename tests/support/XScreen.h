#pragma once

// The X server's own screen and pointer. The pixels are read back from the
// server: what a person sees, whatever the program's components would paint
// now. A window the program no longer shows but whose picture was never
// painted over shows here, where a picture put together from the components
// cannot show it.

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace XScreen
{
    // An area of the screen (screen pixels, clipped to the screen) as an RGB
    // picture, after the server has carried out every request sent to it so
    // far; an empty picture when no display can be opened.
    juce::Image Grab (juce::Rectangle<int> screenArea);

    // Puts the X server's pointer at a point of the screen, as a person
    // moving the mouse there.
    void MovePointer (juce::Point<int> screenPoint);

    // Presses or releases the X server's left mouse button where the pointer
    // is, as a person does: the program gets the button events from the
    // server, so that the framework's own drags run. False when no display
    // or no XTEST extension is there.
    bool PressLeftButton (bool down);
    // The same for a button by its X number (1 left, 2 middle, 3 right).
    bool PressButton (int button, bool down);
    // Presses and releases a button in one request, as a quick click: the
    // server stamps both together. Sent apart by a slowed test, a press and
    // release more than 300 ms apart read to the framework as a long press,
    // which a label or a double click does not take as a click.
    bool ClickButton (int button, int times = 1);
    // The same with keys of the server's keyboard held around the clicks
    // ({ "Control_L" }): pressed before the first press, released after the
    // last release, all in the one request, so that every button event
    // carries them as a person's Ctrl-click does.
    bool ClickButtonWithKeys (int button, int times, const juce::StringArray& heldKeySymbolNames);
    // Button events (true a press, false a release) in order, in one request.
    bool SendButtonEvents (int button, const std::vector<bool>& downs);

    // Presses keys of the X server's keyboard in order and releases them in
    // the opposite order, as a person strikes a key with its modifiers
    // ({ "Control_L", "v" }): the server sends them to the window that has
    // its input focus, as it sends a keyboard's keys. The names are key
    // symbol names ("Escape", "c", "Return"). False when no display, no
    // XTEST extension or no key of the server's keyboard gives a symbol.
    bool StrikeKeys (const juce::StringArray& keySymbolNames);

    // The X window that has the server's input focus: the window's handle
    // (as the framework's peers give theirs), null for none, the root for
    // "the pointer's window" (PointerRoot).
    void* FocusWindow();

    // The names of the top-level windows of a process (by the process id
    // the framework gives its windows) that the server shows now.
    juce::StringArray ShownWindowNamesOf (int processId);

    // Whether the server has the window mapped and viewable with its
    // top-left corner at a point of the screen.
    bool WindowShownAt (void* nativeWindow, juce::Point<int> screenOrigin);

    // Whether a click of the server's pointer on the component lands on it:
    // the component shows, and its window stands on the server where the
    // framework has placed it (a loaded machine maps and moves a new window
    // late, and a click sent before that lands elsewhere).
    inline bool ReadyForClick (juce::Component& component)
    {
        auto* peer = component.getPeer();
        return component.isShowing() && peer != nullptr
               && WindowShownAt (peer->getNativeHandle(), peer->getBounds().getPosition());
    }

    // The share (0 to 1) of the pixels of two pictures of the same size whose
    // colours differ by more than the tolerance in any channel; 1 when the
    // sizes differ.
    double DifferingShare (const juce::Image& a, const juce::Image& b, int tolerance = 8);

    // The dark pixels (brightness below 0.4) of an area of the screen as the
    // server shows it: a window drawn there has ink, one not drawn yet none.
    int InkedIn (juce::Rectangle<int> screenArea);
}
