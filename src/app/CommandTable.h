#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <span>

// The table of user commands: every command id the program registers, in
// registration order, with its fixed name, description and default keys.
// Commands are grouped in blocks of ids, mostly one block per menu; the
// category of a menu block is that menu's name, the others have names of
// their own ("View", "Transport", "Tool Panels", "Navigation", the palettes,
// "Metakeys"). Names that change with the program's state (undo, recent
// files, open scores, track sets) are built by the block's describer; the
// table holds the text shown when nothing more is known.

// The menus of the menu bar by index; their names (ContentComp's list) are
// the categories of the ten menu blocks.
enum TMenuIndex : int
{
    MENU_FILE, MENU_EDIT, MENU_SCORE, MENU_TRACKS, MENU_MEASURES, MENU_NOTES, MENU_OPTIONS, MENU_AUDIO,
    MENU_WINDOWS, MENU_HELP, NUM_MENUS
};

// A registered command. keys: its default key presses as text, two of them
// separated by ", " (see ParseKeyText); empty for none.
struct TCommandRow
{
    int id;
    const char* name;
    const char* description;
    const char* keys;
};

// The 401 registered commands in registration order.
std::span<const TCommandRow> GetCommandRows();

// The row of a registered command; null for any other id.
const TCommandRow* FindCommandRow (int id);

// The index in the menu-name list whose name is the category of a menu
// block's id (0 "File" to 9 "Help"); -1 for ids of the other blocks.
int GetCommandMenuIndex (int id);

// The category of an id: the menu's name from the list for the ten menu
// blocks (empty when the list is too short), the block's own name for the
// others, empty for an id in no block.
juce::String GetCommandCategory (int id, const juce::StringArray& menuNames);

// The key press a key text names: modifiers "Shift+", "Ctrl+", "Alt+" in any
// order, then a printable character ("n", "T", "/", ";"; a letter a to z
// as its capital) or a key
// name: Return, Space, Left, Right, Up, Down, PageUp, PageDown, Home, End,
// F1-F12, Backslash, KeypadEnter, Numpad0-Numpad9, NumpadPoint. An invalid
// key press for text it cannot read.
juce::KeyPress ParseKeyText (const juce::String& text);

// The default key presses of an id, in the table's order; none for an id
// not registered.
juce::Array<juce::KeyPress> GetDefaultKeyPresses (int id);

// The fixed part of a command's description: name, description, category
// and default keys of a registered id, flags cleared. An id not registered
// leaves the description as it is.
void FillCommandRow (int id, const juce::StringArray& menuNames, juce::ApplicationCommandInfo& info);

// FillCommandRow for a registered id of the menu's block (index as
// GetCommandMenuIndex gives it); answers whether it filled, leaving the
// description as it is for any other id.
bool FillMenuCommandRow (int id, int menuIndex, const juce::StringArray& menuNames, juce::ApplicationCommandInfo& info);
