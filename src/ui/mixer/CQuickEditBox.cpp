/*
 * Turns an unmodified Return or Escape into the result of the call-out box around the editor and
 * leaves other keys to the text editor.
 */
#include "ui/mixer/CQuickEditBox.h"

// See the header.
bool CQuickEditBox::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const bool plain = ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
    const int code = key.getKeyCode();
    int result = -1;
    // The keypad's Enter arrives as the return key.
    if (plain && code == juce::KeyPress::returnKey)
        result = 1;
    else if (plain && code == juce::KeyPress::escapeKey)
        result = 0;
    if (result < 0)
        return juce::TextEditor::keyPressed (key);

    // Outside a call-out nothing is closed, but the key still counts as handled.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->exitModalState (result);
    return true;
}
