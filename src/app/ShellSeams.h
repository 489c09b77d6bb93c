#pragma once

#include "ui/controls/CDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the command describers read of parts of the shell built later: the
// tool panel, the floating keyboard and video windows, the key bindings
// dialog and the transport bar's panel and view buttons. Until those exist
// the pointers are null (the main window's content puts a stand-in tool
// panel in place) and no button is on.

// The tool panel; null until it is built.
extern juce::Component* gToolPanel;
// The floating keyboard and video windows (gKeyboardWindow, gVideoWindow)
// are the dialogs' own: see ui/controls/CDialog.h.
// True exactly while the key bindings dialog runs (ShowKeyBindingsDialog):
// the Windows menu's score commands then keep their generic names.
extern bool gEditingKeyBindings;
// The Windows command ids (0x2920-0x292B) whose transport-bar button is on.
extern juce::Array<int> gPanelButtonsOn;

// All back to none.
void ResetShellSeams();
