#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Gives the key mappings the key presses they are written for. On Linux the
// framework's X11 window turns the keypad Enter into Return and the keypad
// digits into plain digits, and with Shift it reports the character the
// layout puts on the key ("#" for Shift+3 on a US keyboard). This layer asks
// the X server which key is down and hands on the keypad Enter as its own
// key, the keypad digits and point as number-pad keys, and Shift (with or
// without Ctrl or Alt) with the key's unshifted character when that is a
// digit or "/". A letter reaches the mappings as a capital A to Z, as
// they hold it.
class CKeyLayer
{
public:
    // The keypad Enter key, told apart from Return (whose key name is "enter").
    static constexpr int KEYPAD_ENTER = 0x50003;
    // The number-pad digits NUMPAD_0 + 0 to 9, and the number-pad point.
    static constexpr int NUMPAD_0 = 0x10060;
    static constexpr int NUMPAD_POINT = 0x1006E;

    // What the keyboard shows beside a key press: whether the keypad Enter
    // is down, which keypad digit (0-9, 10 the point; -1 none), and the
    // unshifted character of the key that made the press (0 unknown).
    struct TKeyboardState
    {
        bool keypadEnterDown = false;
        int keypadKeyDown = -1;
        juce::juce_wchar unshifted = 0;
    };

    // The key press the mappings should see for one the framework reported,
    // the keyboard being as given.
    static juce::KeyPress Translate (const juce::KeyPress& press, const TKeyboardState& keyboard);

    // The same with the keyboard as the X server shows it now.
    static juce::KeyPress Translate (const juce::KeyPress& press);

    // The keyboard as the X server shows it now (nothing down when no
    // display can be reached).
    static TKeyboardState ReadKeyboard();

    // The text of a key press as the key bindings show it: "enter" for the
    // keypad Enter, "numpad 0"-"numpad 9" and "numpad ." with their
    // modifiers, else the framework's description with its letter raised
    // by ASCII rules.
    static juce::String Describe (const juce::KeyPress& press);

    // Closes the connection to the X server (opened again when needed).
    static void Reset();
};
