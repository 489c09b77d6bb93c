// The key layer: keypad keys and shifted digits reach the mappings as the
// command table writes them.

#include "platform/CKeyLayer.h"

#include <gtest/gtest.h>

// Each reported key press, with the keyboard as it stood, becomes the key
// press the mappings know.
TEST (CKeyLayerTest, TranslatesWhatTheWindowReports)
{
    using M = juce::ModifierKeys;
    const M none;
    const M shift (M::shiftModifier);
    const M ctrlShift (M::ctrlModifier | M::shiftModifier);
    const M shiftAlt (M::shiftModifier | M::altModifier);

    struct TCase
    {
        const char* what;
        juce::KeyPress reported;
        // The rows fill this with three values: whether keypad Enter is down, which keypad key is
        // down (the digit itself, 10 for the point, -1 for none), and the character the pressed
        // key gives without Shift, 0 where none is given.
        CKeyLayer::TKeyboardState keyboard;
        juce::KeyPress expected;
    };

    // Keypad Enter and main Return are reported as the same press, so only the first keyboard
    // value tells them apart. A '#' becomes '3' only when Shift is held and the key's plain
    // character is '3'; without Shift it stays '#'. A shifted letter keeps its capital although
    // its plain character is 'o'.
    const TCase cases[] = {
        { "keypad Enter", juce::KeyPress (juce::KeyPress::returnKey, none, 13), { true, -1, 0 },
          juce::KeyPress (CKeyLayer::KEYPAD_ENTER, none, 0) },
        { "main Return", juce::KeyPress (juce::KeyPress::returnKey, none, 13), { false, -1, 0 },
          juce::KeyPress (juce::KeyPress::returnKey, none, 13) },
        { "keypad 4", juce::KeyPress ('4', none, '4'), { false, 4, '4' }, juce::KeyPress (CKeyLayer::NUMPAD_0 + 4, none, 0) },
        { "keypad point", juce::KeyPress ('.', none, '.'), { false, 10, 0 }, juce::KeyPress (CKeyLayer::NUMPAD_POINT, none, 0) },
        { "keypad 2 with Shift+Alt", juce::KeyPress ('2', shiftAlt, 0), { false, 2, 0 },
          juce::KeyPress (CKeyLayer::NUMPAD_0 + 2, shiftAlt, 0) },
        { "plain digit", juce::KeyPress ('4', none, '4'), { false, -1, '4' }, juce::KeyPress ('4', none, '4') },
        { "Shift with the 3 key", juce::KeyPress ('#', shift, '#'), { false, -1, '3' }, juce::KeyPress ('3', shift, '3') },
        { "Ctrl+Shift with the 9 key", juce::KeyPress ('(', ctrlShift, 0), { false, -1, '9' }, juce::KeyPress ('9', ctrlShift, '9') },
        { "Shift with the / key", juce::KeyPress ('?', shift, '?'), { false, -1, '/' }, juce::KeyPress ('/', shift, '/') },
        { "Shift with a letter", juce::KeyPress ('O', shift, 'O'), { false, -1, 'o' }, juce::KeyPress ('O', shift, 'O') },
        { "a small letter", juce::KeyPress ('i', none, 'i'), { false, -1, 'i' }, juce::KeyPress ('I', none, 'i') },
        { "a shifted character without Shift", juce::KeyPress ('#', none, '#'), { false, -1, '3' }, juce::KeyPress ('#', none, '#') },
        { "nothing known", juce::KeyPress ('@', shift, '@'), {}, juce::KeyPress ('@', shift, '@') },
    };

    for (const auto& entry : cases)
    {
        const auto result = CKeyLayer::Translate (entry.reported, entry.keyboard);
        // The codes are compared by themselves because the framework's own equality ignores the
        // case of letters, and the small letter row must show that 'i' comes out as 'I'. The text
        // character of the result is not checked.
        EXPECT_EQ (result.getKeyCode(), entry.expected.getKeyCode()) << entry.what;
        EXPECT_EQ (result.getModifiers(), entry.expected.getModifiers()) << entry.what;
    }
}

// Under the virtual display no key is down, so presses pass unchanged.
TEST (CKeyLayerTest, NothingIsDownWithoutAKeyboard)
{
    const auto keyboard = CKeyLayer::ReadKeyboard();
    EXPECT_FALSE (keyboard.keypadEnterDown);
    // No key is -1 and not 0, since the number is added to NUMPAD_0 and 0 would mean the keypad's
    // own 0.
    EXPECT_EQ (keyboard.keypadKeyDown, -1);

    // With the 3 key known to be down, this same press would become '3', so it shows that nothing
    // is rewritten when no key is known.
    const juce::KeyPress hash ('#', juce::ModifierKeys::shiftModifier, '#');
    EXPECT_EQ (CKeyLayer::Translate (hash), hash);
    CKeyLayer::Reset();
}

// The layer's own keys have their names; others keep the framework's.
TEST (CKeyLayerTest, DescribesItsOwnKeys)
{
    EXPECT_EQ (CKeyLayer::Describe (juce::KeyPress (CKeyLayer::KEYPAD_ENTER)), "enter");
    // The modifiers come first, Shift before Alt, and the digit is the distance from NUMPAD_0,
    // here 3.
    EXPECT_EQ (CKeyLayer::Describe (juce::KeyPress (CKeyLayer::NUMPAD_0 + 3, juce::ModifierKeys::shiftModifier
                                                                                   | juce::ModifierKeys::altModifier, 0)),
               "shift + alt + numpad 3");
    EXPECT_EQ (CKeyLayer::Describe (juce::KeyPress (CKeyLayer::NUMPAD_POINT)), "numpad .");
    // The expected text is asked of the framework, so its wording for ordinary keys is not fixed
    // here.
    const juce::KeyPress save ('s', juce::ModifierKeys::ctrlModifier, 0);
    EXPECT_EQ (CKeyLayer::Describe (save), save.getTextDescription());
}
