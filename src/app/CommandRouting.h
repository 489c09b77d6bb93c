#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where a command goes once the command manager hands it to the program:
// by its category to the document layer's dispatchers, to the Options,
// Windows, Help and Tool Panels handlers here, to the transport bar, and
// palette ids to the palettes whatever their category. The handlers of
// other parts are reached through gRoutes (app/RoutingSeams).

// Carries the described command out: closes an open text editor unless
// the category is "View", then routes by the category (compared with the
// menu names in order, then "View", "Transport", "Tool Panels", the palette
// ids, "Navigation"). Quit goes to quit, as the close button does. An id
// no route takes is ignored.
void RouteCommand (const juce::ApplicationCommandInfo& info, const juce::StringArray& menuNames);

// The Options switches (0x2601-0x2680): toggles of the preferences, of the
// shown score's view flags (those saved with the score mark it changed),
// beat charts, play style, MIDI messages, the error search and the
// dialogs. Other ids do nothing.
void DoOptionsCommand (int id);

// The Windows commands (0x2900-0x292B): switching to an open score, the
// panels and views, the floating keyboard and video windows.
void DoWindowsCommand (int id);

// Help kind 0 opens the local quick-help page ("Quick Help" of the shared
// data folder, the application's name and ".html") with the desktop's
// handler when it exists; kind 1 opens the web help in the browser when
// its address answers within 500 ms, or else within 10 s. Nothing happens
// when neither is there.
void ShowHelp (int kind);

// The Tool Panels commands (0x3200-0x3203 tabs, 0x3280 step input, 0x3281
// add articulation).
void DoToolPanelsCommand (const juce::ApplicationCommandInfo& info);

// Toggles the shown score's beat chart in the current measure; with all,
// every measure takes the current measure's new state.
void ToggleBeatChart (bool all);
