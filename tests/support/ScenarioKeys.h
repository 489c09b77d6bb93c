#pragma once

// A person's keys in the scenarios for a window of the program other than
// the main window (a dialog's frame, a menu's window): each key goes
// through that window's peer as the window system delivers it, to the
// window's focused component and from there up to its parents, and the
// loop runs a turn after it. The main window's own keys go through
// ProgramFixture::PressKey.

#include "support/ScenarioClicks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ScenarioKeys
{
    // The key through the window's peer; true when something took it.
    bool Press (juce::Component& window, const juce::KeyPress& key);

    // The text, a key for each character as the keyboard gives it; false
    // when a key was not taken.
    bool Type (juce::Component& window, const juce::String& text);

    // Ctrl+A (select all in a text field), then the text typed over it.
    bool TypeOver (juce::Component& window, const juce::String& text);

    // Typed into an editable field as a person does: a click of the
    // server's pointer opens its editor, the text over what it holds,
    // Return; then the next step. A field that opens no editor (or one that
    // does not take the keyboard) fails the running test and goes on.
    void TypeIntoField (juce::Label& field, const juce::String& text, std::function<void()> next);

    // TypeIntoField as a step of ScenarioClicks::InTurn.
    ScenarioClicks::TStep Typed (juce::Label& field, const juce::String& text);
}
