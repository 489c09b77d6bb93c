#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The bar-marker menu: one line per marker of every measure of the current
// score that has markers, the first of a measure "Bar n " and the marker,
// the others dotted; a line answers its measure index + 1.

// The line of a measure's marker: "Bar n " and the text for the first,
// else ten dots (n up to 10), twelve (11-100) or none before the text.
juce::String BarMarkerLineText (int shownNumber, bool first, const juce::String& text);
// The menu's lines for the current score (empty without markers or score).
juce::PopupMenu BuildBarMarkersMenu();
// Shows the menu at the mouse, when it has lines; the choice goes to GoToMarkedBar.
void ShowBarMarkersMenu();
// A menu result: the cursor to measure result - 1 and the views there;
// a dismissed menu (0) does nothing.
void GoToMarkedBar (int result);
