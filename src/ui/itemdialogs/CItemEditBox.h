#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A one-line text field of the title-block and header dialogs: the
// framework's text editor on a light grey background that, after the
// framework's own handling, tells its owner when it gains the keyboard
// focus (the title dialog makes its line the current one).
class CItemEditBox : public juce::TextEditor
{
public:
    CItemEditBox();

    // The framework's handling, then the owner's call.
    void focusGained (FocusChangeType cause) override;

    std::function<void()> m_onFocusGained;   // empty: nothing more
};
