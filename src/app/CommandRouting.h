#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Where a command goes once the command manager hands it to the program:
// by its category to the document layer's dispatchers, to the Options,
// Windows, Help and Tool Panels handlers here, to the transport bar, and
// palette ids to the palettes whatever their category. The handlers of
// other parts are reached through gRoutes (app/RoutingSeams).
//
// The Options switches (0x2601-0x2680) toggle the preferences, the shown
// score's view flags (those saved with the score mark it changed), beat
// charts and play style, send MIDI messages, search errors and open the
// dialogs. The Windows commands (0x2900-0x292B) switch to an open score,
// toggle the panels and views, show and hide the floating keyboard and
// video windows. Help opens the local quick-help page ("Quick Help" of the
// shared data folder, the application's name and ".html") with the
// desktop's handler, or the web help in the browser when its address
// answers within 500 ms, or else within 10 s. The Tool Panels commands
// open a tab with its insert mode (0x3200-0x3203) or switch step input
// (0x3280) and add articulation (0x3281).

// The action that carries the described command out (categories compared
// with the menu names in order, then "View", "Transport", "Tool Panels",
// the palette ids, "Navigation"); empty when nothing would be done: the
// entry of gRoutes that answers it is empty (its owner has not installed
// it, as before the main view stands), no
// route takes the id, or the command has nothing to act on (a score switch
// without a shown score, a floating window that does not exist, a quick
// help page that is not there). The main window disables a command without
// one; RouteCommand carries it out.
std::function<void()> FindCommandAction (const juce::ApplicationCommandInfo& info, const juce::StringArray& menuNames);

// Carries the described command out: closes an open text editor unless
// the category is "View", then takes the command's action. Quit goes to
// quit, as the close button does. A command without an action does nothing.
void RouteCommand (const juce::ApplicationCommandInfo& info, const juce::StringArray& menuNames);

// Whether a command carried out by RouteCommand has not returned yet: its
// dialogs run loops of their own, and what it began (a score half shown, a
// file chosen but not yet written) is not finished until it returns.
bool IsCommandRunning();

// Toggles the shown score's beat chart in the current measure; with all,
// every measure takes the current measure's new state.
void ToggleBeatChart (bool all);
