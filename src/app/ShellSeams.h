#pragma once

#include "ui/controls/CDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the command describers read of the shell's parts: the tool panel,
// the key bindings dialog and the transport bar's panel and view buttons.
// The main view publishes its tool panel while it stands; before and after,
// the pointer is null.

// The tool panel; null while no main view stands.
extern juce::Component* gToolPanel;
// The floating keyboard and video windows (gKeyboardWindow, gVideoWindow)
// are the dialogs' own: see ui/controls/CDialog.h.
// True exactly while the key bindings dialog runs (ShowKeyBindingsDialog):
// the Windows menu's score commands then keep their generic names.
extern bool gEditingKeyBindings;
// The Windows command ids (0x2920-0x292B) whose transport-bar button is
// on; none while the transport has no buttons.
juce::Array<int> PanelButtonsOn();

// All back to none.
void ResetShellSeams();
