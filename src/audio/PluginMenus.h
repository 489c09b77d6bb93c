#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>
#include <vector>

// What the plug-in menus ask of modules above them: the shared
// plug-in nodes of the current score's tracks (node id and track name, in
// track order; ListTrackPluginNodes once installed), and the
// showing of a menu (tests pick an item here without a menu on screen;
// empty, the menu is shown and waited for).
struct TPluginMenuLinks
{
    std::function<std::vector<std::pair<int, juce::String>>()> listTrackNodes;
    std::function<int (const juce::PopupMenu& menu, juce::Component* target)> showMenu;
};

extern TPluginMenuLinks gPluginMenuLinks;

// The shared plug-in nodes of gScore's tracks, in track order: each track
// whose bus in the current graph is a track bus with a first source, and
// whose voice 0 names a plug-in, gives that node and the track's name;
// a node shared by several tracks is listed at its first track only.
std::vector<std::pair<int, juce::String>> ListTrackPluginNodes();

// The instrument menu of a mode (-1 all, 0 ports only, 1 shared plug-ins
// only, 2 instrument plug-ins only): "None" (10001), the enabled ports
// (port + 1; under "MIDI Devices" in mode -1), the shared track plug-ins
// (node + 3001; under "Share Existing Track Plugin"), one submenu per maker
// of the instrument plug-ins (k + 2001, k counted over all instruments).
juce::PopupMenu BuildInstrumentMenu (int mode);
// Shows it at the target (or the mouse) and answers the chosen id - 1:
// a port, 2000 + k, 3000 + node, 10000 for "None", -1 when dismissed.
int ShowInstrumentMenu (juce::Component* target, int mode);

// Any plug-in menu shown through the link, else at the screen point; the
// chosen id, 0 when dismissed.
int RunPluginMenuAt (const juce::PopupMenu& menu, juce::Point<int> screenPoint);

// The effect-slot menu: "Open" (-1) and "Remove" (-2), enabled for a filled
// slot, one submenu per maker of the effect plug-ins (j + 1), and the
// program's own submenu under the maker's name with "Reverb" (2001).
juce::PopupMenu BuildEffectSlotMenu (bool occupied);
// Shows it at the mouse and answers the chosen id (0 when dismissed).
int ShowEffectSlotMenu (bool occupied);
