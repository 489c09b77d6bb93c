#include "platform/CKeyLayer.h"

#include "platform/KeyText.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

// X11 names a key event type KeyPress; the macro must reach neither the
// framework's key class used below nor a later file of the same batch.
#undef KeyPress

namespace
{
    // The layer's own connection to the X server; the framework's is not
    // reachable from here.
    Display* gKeyDisplay = nullptr;
    bool gKeyDisplayTried = false;

    Display* KeyDisplay()
    {
        if (gKeyDisplay == nullptr && ! gKeyDisplayTried)
        {
            gKeyDisplayTried = true;
            gKeyDisplay = XOpenDisplay (nullptr);
        }

        return gKeyDisplay;
    }

    // Whether the key of a key symbol is down in the key map.
    bool IsKeySymDown (Display* display, const char* keys, KeySym symbol)
    {
        const KeyCode code = XKeysymToKeycode (display, symbol);
        return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
    }

    // Whether a key code is one of the modifier keys.
    bool IsModifierKey (KeySym symbol)
    {
        return symbol >= XK_Shift_L && symbol <= XK_Hyper_R;
    }

    // The modifiers of a press as their names for the description.
    juce::String ModifierText (const juce::ModifierKeys& mods)
    {
        juce::String text;

        if (mods.isCtrlDown())
            text << "ctrl + ";
        if (mods.isShiftDown())
            text << "shift + ";
        if (mods.isAltDown())
            text << "alt + ";

        return text;
    }
}

// The keypad keys first, then Shift with the unshifted digit or "/", then
// a letter raised to its capital.
juce::KeyPress CKeyLayer::Translate (const juce::KeyPress& press, const TKeyboardState& keyboard)
{
    const auto mods = press.getModifiers();
    const int code = press.getKeyCode();

    if (keyboard.keypadEnterDown && code == juce::KeyPress::returnKey)
        return juce::KeyPress (KEYPAD_ENTER, mods, 0);

    if (keyboard.keypadKeyDown >= 0)
    {
        if (keyboard.keypadKeyDown == 10 && (code == '.' || code == ','))
            return juce::KeyPress (NUMPAD_POINT, mods, 0);

        if (code == '0' + keyboard.keypadKeyDown)
            return juce::KeyPress (NUMPAD_0 + keyboard.keypadKeyDown, mods, 0);
    }

    const auto unshifted = keyboard.unshifted;

    if (mods.isShiftDown() && unshifted != 0 && code != static_cast<int> (unshifted)
        && (juce::CharacterFunctions::isDigit (unshifted) || unshifted == '/'))
        return juce::KeyPress (static_cast<int> (unshifted), mods, unshifted);

    return KeyText::Canonical (press);
}

// Reads the keyboard, then translates.
juce::KeyPress CKeyLayer::Translate (const juce::KeyPress& press)
{
    return Translate (press, ReadKeyboard());
}

// The server's key map: the keypad keys, and the first key down that is no
// modifier, at its unshifted level.
CKeyLayer::TKeyboardState CKeyLayer::ReadKeyboard()
{
    TKeyboardState state;
    Display* display = KeyDisplay();

    if (display == nullptr)
        return state;

    char keys[32] = {};
    XQueryKeymap (display, keys);

    state.keypadEnterDown = IsKeySymDown (display, keys, XK_KP_Enter);

    for (int digit = 0; digit <= 9 && state.keypadKeyDown < 0; ++digit)
        if (IsKeySymDown (display, keys, static_cast<KeySym> (XK_KP_0 + digit)))
            state.keypadKeyDown = digit;

    if (state.keypadKeyDown < 0 && IsKeySymDown (display, keys, XK_KP_Decimal))
        state.keypadKeyDown = 10;

    for (int code = 8; code < 256 && state.unshifted == 0; ++code)
    {
        if ((keys[code / 8] & (1 << (code % 8))) == 0)
            continue;

        const KeySym symbol = XkbKeycodeToKeysym (display, static_cast<KeyCode> (code), 0, 0);

        if (! IsModifierKey (symbol) && symbol >= 0x20 && symbol < 0x7F)
            state.unshifted = static_cast<juce::juce_wchar> (symbol);
    }

    return state;
}

// Names the layer's own keys; the framework names the rest.
juce::String CKeyLayer::Describe (const juce::KeyPress& press)
{
    const int code = press.getKeyCode();

    if (code == KEYPAD_ENTER)
        return ModifierText (press.getModifiers()) + "enter";

    if (code >= NUMPAD_0 && code <= NUMPAD_0 + 9)
        return ModifierText (press.getModifiers()) + "numpad " + juce::String (code - NUMPAD_0);

    if (code == NUMPAD_POINT)
        return ModifierText (press.getModifiers()) + "numpad .";

    return KeyText::Describe (press);
}

// Closes the layer's connection.
void CKeyLayer::Reset()
{
    if (gKeyDisplay != nullptr)
        XCloseDisplay (gKeyDisplay);

    gKeyDisplay = nullptr;
    gKeyDisplayTried = false;
}
