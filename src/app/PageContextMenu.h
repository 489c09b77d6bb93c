#pragma once

// The right-button menus of a page: the staff-group menu left of the
// staves, the item menu of a clicked bar item or page text
// (commands/ItemContextMenu), and the page menu with its Edit, Measure and
// Text sub-menus, "Dynamic...", "Expression...", "Add Chord Row", the
// expression sub-menus of the track's instrument and the track items. The
// menus are built as data (TContextMenu), shown synchronously at the
// pointer while the main window's close button waits (gCloseAllowed), and
// the chosen id is carried out here.

#include "commands/ItemContextMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class CPagePane;
class CScore;
struct TGroupName;
struct TScoreContext;

// Ids of the page and group menus that are not command ids.
enum TPageMenuId
{
    PAGE_MENU_SOLO = 5,
    PAGE_MENU_MUTE = 6,
    PAGE_MENU_CLEAR_SOLO_MUTE = 7,
    PAGE_MENU_CHOOSE_INSTRUMENT = 8,
    PAGE_MENU_SHOW_INSTRUMENT = 9,
    PAGE_MENU_SHOW_INSPECTOR = 10,
    PAGE_MENU_DUPLICATE_ABOVE = 11,
    PAGE_MENU_DUPLICATE_BELOW = 12,
    PAGE_MENU_HIDE_STAFF = 14,
    PAGE_MENU_SHOW_HIDDEN = 15,
    PAGE_MENU_LOCK_STAFF = 30,
    PAGE_MENU_ADD_CHORD_ROW = 31,
    PAGE_MENU_DOUBLE_BARLINE = 42,
    PAGE_MENU_START_REPEAT = 43,
    PAGE_MENU_END_REPEAT = 44,
    PAGE_MENU_FINAL_BARLINE = 45,
    PAGE_MENU_STAFF_MAP = 46,            // the staff map of the marked track-bars
    PAGE_MENU_CHANNEL = 100,             // + channel 0 (default) to 16
    PAGE_MENU_CONTROLLER = 1000,         // + controller entry of the instrument
    PAGE_MENU_KEY_SWITCH = 2000,         // + key-switch entry of the patch
    PAGE_MENU_MEASURE_TEXT = 5000,       // + text type 0-3
    PAGE_MENU_EXPRESSION = 5004,
    PAGE_MENU_DYNAMIC = 5005,
    GROUP_MENU_EDIT = 1,
    GROUP_MENU_DELETE = 2,
    GROUP_MENU_CREATE = 3
};

// One expression entry of the track's instrument: a controller or a key
// switch; an entry without a controller number is shown disabled.
struct TInstrumentExpression
{
    juce::String name;
    bool enabled = true;
};

// A request for a track copied from another (the add-tracks operation).
struct TAddTrackRequest
{
    int track = 0;                 // the track copied
    int device = 0;                // output device id (plug-in instruments: 3000 + graph node)
    std::uint8_t sound[16] {};     // the sound identifier of the library entry
    bool above = false;            // placed above the track (else below)
};

// What the menus ask of parts built beside or after them. The program's
// answers are installed at start-up (ResetPageMenuLinks); an item whose
// entry is empty is shown disabled.
struct TPageMenuLinks
{
    // Shows the menu at a screen point and answers the chosen id (0 none).
    std::function<int (const TContextMenu& menu, juce::Point<int> screen)> run;
    // The clicked item's own menu (commands/ItemContextMenu).
    std::function<void (TScoreContext& context)> itemMenu;
    // The dynamic chooser at a screen point: 1 + the chosen dynamic, or 0.
    std::function<int (juce::Point<int> screen)> chooseDynamic;
    // The group-name edit on a record at a screen point (create: a new
    // record the caller appends); true on OK.
    std::function<bool (TGroupName& name, bool create, juce::Point<int> screen)> editGroupName;
    // Removes the record at an index of the main score's group names.
    std::function<bool (int index)> deleteGroupName;
    // Adds a track as the request says; the new track's index or -1.
    std::function<int (const TAddTrackRequest& request)> addTrack;
    // The device chooser for a track at a screen point; true when changed.
    std::function<bool (int track, juce::Point<int> screen)> chooseDevice;
    // The plug-in window of a track's instrument, titled with its name.
    std::function<void (int track, const juce::String& title)> showPluginWindow;
    // The inspector side panel slid in.
    std::function<void()> showInspector;
    // The controllers and key-switch articulations of a track's instrument.
    std::function<std::vector<TInstrumentExpression> (int track)> controllers;
    std::function<std::vector<TInstrumentExpression> (int track)> keySwitches;
    // The text editor at a pane point (EditTextAt) and the expression
    // placed at a pane point, above the staff or not.
    std::function<void (CPagePane& pane, juce::Point<int> point)> editText;
    std::function<void (CPagePane& pane, juce::Point<int> point, bool above)> insertExpression;
    // Refreshes the score, parts and engraver panels.
    std::function<void()> refreshPanels;
};

extern TPageMenuLinks gPageMenuLinks;

// The program's answers back in every entry that has one built; the
// others emptied. Called by the program's start-up.
void ResetPageMenuLinks();

// The view length that a click left of the staves must stay within (20
// score units), added to the margin and the staff's indent.
constexpr int GROUP_ZONE_UNITS = 20;

// Chooses the menu for a right-button release at a pane point and runs it.
void ShowPageContextMenu (CPagePane& pane, juce::Point<int> point);
// The staff-group menu (main score only).
void ShowGroupNameMenu (CPagePane& pane, juce::Point<int> point, TScoreContext& context);
// The Edit sub-menu: Cut, Copy, Clear, Paste and the symbol commands; on a
// part only Copy is enabled.
void BuildEditMenu (TContextMenu& menu);
// The track items appended, for a track and voice (-1 the whole track).
void BuildTrackMenu (TContextMenu& menu, int track, int voice);
// The whole page menu for the score's context (empty while playing when
// the click lies off the staff lines). On a part the items that edit the
// music are disabled; Copy and the track items stay.
TContextMenu BuildPageMenu (CScore& score, TScoreContext& context, juce::Point<int> point);
// Carries out an id of the page menu.
void ActOnPageMenu (CPagePane& pane, juce::Point<int> point, int id);
// Carries out an id of the group menu.
void ActOnGroupMenu (CPagePane& pane, juce::Point<int> point, TScoreContext& context, int id);

// Finds an entry by id in a menu and its sub-menus (null when absent).
const TContextMenuEntry* FindMenuEntry (const TContextMenu& menu, int id);
