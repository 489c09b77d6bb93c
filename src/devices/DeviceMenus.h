#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A definition's instruments as the user is offered them: lookups by menu
// path (menu m, sub-menu s, section c, group g; -1 for an absent level),
// the pop-up menu of instruments, the XML tree of the same structure for
// the instrument library panel, and the pop-up menus of programs and banks.

int CountMenus (int port, int index);
juce::String GetMenuName (int port, int index, int n);
int CountSubMenus (int port, int index, int m);
juce::String GetSubMenuName (int port, int index, int m, int n);
int CountSections (int port, int index, int m, int s);
juce::String GetSectionName (int port, int index, int m, int s, int n);
int CountGroups (int port, int index, int m, int s, int c);
juce::String GetGroupName (int port, int index, int m, int s, int c, int n);
// The patches whose path is exactly (m, s, c, g), in patch order.
int CountPatchesAt (int port, int index, int m, int s, int c, int g);
int GetPatchIndexAt (int port, int index, int m, int s, int c, int g, int n);
juce::String GetPatchNameAt (int port, int index, int m, int s, int c, int g, int n);
juce::String GetPatchMenuBreakAt (int port, int index, int m, int s, int c, int g, int n);

// Fills menu with the definition's instruments, each with the id firstId +
// its patch index + 1; returns how many instrument items it added.
int BuildInstrumentMenu (int port, int index, juce::PopupMenu& menu, int firstId);

// Appends the structure to parent: "Root" per menu, "Ensemble", "Section",
// "Group", "Separator" and "Instrument" elements with their "Name" (and an
// instrument's "Number", its patch index).
void BuildInstrumentTree (int port, int index, juce::XmlElement& parent);

// How a program or bank menu is shown: (menu, layout columns) -> the chosen
// id, 0 when dismissed. Shown at the mouse unless a test installs its own.
using TDeviceMenuChooser = std::function<int (const juce::PopupMenu&, int)>;
extern TDeviceMenuChooser gDeviceMenuChooser;

// The programs of the bank in bankProgram (bank word above, program in the
// low 8 bits): "None" (id 1000) and "p+1-name" items (id p + 1), the current
// one ticked. A choice writes bank | program (255 for "None"); true then.
bool ShowProgramMenu (int port, int index, int channel, int& bankProgram);

// "None" (id 1, writing -1) and the banks (id j + 2, writing the bank
// number), the current one ticked; true when one was chosen.
bool ShowBankMenu (int port, int index, int& bank);

// The chooser shown at the mouse.
void ResetDeviceMenus();
