#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one-line editor of a group strip's rename call-out: Return or the
// keypad's Enter ends the call-out with 1, Escape with 0, when neither
// Shift, Ctrl nor Alt is held; every other key edits the text.
class CQuickEditBox : public juce::TextEditor
{
public:
    bool keyPressed (const juce::KeyPress& key) override;
};
