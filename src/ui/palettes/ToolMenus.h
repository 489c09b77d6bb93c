#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The small pop-up menus of the tool boxes: every chooser of the symbol
// page shows its menu through RunToolMenu, which runs it modally at the
// mouse (the program's modal loops, JUCE_MODAL_LOOPS_PERMITTED, as its other
// synchronous menus do) unless a test answers it through gToolMenuLinks.
// Here too the two choosers that are not the wave chooser or a line option:
// the pedal cell's style and the drum box's grace-note count.

// How the tool boxes' menus are shown. Empty: the framework's menu at the
// mouse. Tests install an answer.
struct TToolMenuLinks
{
    // Shows the menu and answers the chosen item's id (0: dismissed, as by
    // Escape or a click outside).
    std::function<int (const juce::PopupMenu& menu)> showMenu;
};

extern TToolMenuLinks gToolMenuLinks;

// The menu through the link, or modally at the mouse; the chosen id, 0 when
// it was dismissed (always 0 in a build without modal loops).
int RunToolMenu (const juce::PopupMenu& menu);
// The same, shown at a screen point instead of the mouse.
int RunToolMenuAt (const juce::PopupMenu& menu, juce::Point<int> screenPoint);

// A long menu laid out in at most maxColumns columns: the items are already
// in the menu; column breaks are put after every ceil(items / maxColumns)
// of them (the breaks travel with the menu, whoever shows it).
void BreakIntoColumns (juce::PopupMenu& menu, int maxColumns);

// The pedal cell's menu: "Pedal", "Sostenuto", "Una Corda" (ids 1-3), the
// tool record's current style ticked.
juce::PopupMenu MakePedalStyleMenu();
// Runs the pedal menu; a choice becomes the tool record's pedal style
// (m_pedalStyle 0-2) and answers true; dismissed, the style stays (false).
bool ChoosePedalStyle();

// The grace-note menu: eight CGraceNotePane items for 1-8 grace notes (ids
// 1-8), the one of the current gGraceCount marked.
juce::PopupMenu MakeGraceCountMenu();
// Runs the grace-note menu; a choice of n becomes gGraceCount and answers
// true; dismissed, the count stays (false).
bool ChooseGraceCount();

// Empties the links.
void ResetToolMenuLinks();
