#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The floating windows never keep the keyboard focus: their keys are typed
// into the main window, and moving or sizing them hands the focus back.

// Gives a key press to the main window's native peer (its parent's when the
// main window is not on the desktop itself) as if typed there; false
// without a main window or peer.
bool PassKeyToMainWindow (const juce::KeyPress& key);
// Brings the main window to the front with the keyboard focus.
void FocusMainWindow();
