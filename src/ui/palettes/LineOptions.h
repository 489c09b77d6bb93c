#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The graphics box's line options: cells 7-10 ("Solid, Dashed, or Dotted",
// "Line Thickness", "Opaque or Transparent", "Arrows at End Points") open a
// menu of one option instead of becoming the tool. A choice is stored in
// the option globals of notation/ToolOptions, which the graphic tools read,
// and applied to the selected items of the current score through the
// command layer.

// The graphics box's first and last option cells.
constexpr int FIRST_LINE_OPTION_CELL = 7;
constexpr int LAST_LINE_OPTION_CELL = 10;

// Whether a graphics box cell opens a line-option menu.
bool IsLineOptionCell (int cell);

// How many choices the menu of an option cell offers (3, 12, 2 or 4); 0 for
// any other cell.
int CountLineOptionChoices (int cell);

// The thickness (sixteenths of a point) of a thickness choice: "None" 0,
// then .25, .50 and .75 point (4, 8, 12), then 1 to 8 points (16 .. 128).
int LineThicknessOfChoice (int choice);
// The choice a thickness ticks: thickness / 16 + 3 from 16 on, else
// thickness / 4 (none when the thickness lies off the menu's steps).
int LineThicknessChoice (int thickness);

// The choice the current option value of a cell ticks (-1: none).
int CurrentLineOptionChoice (int cell);

// The menu of an option cell, item id = choice + 1, the current choice
// ticked; empty for any other cell.
juce::PopupMenu MakeLineOptionMenu (int cell);

// Runs the cell's menu (RunToolMenu) and hands a choice to SetLineOption;
// whether a choice was made.
bool ChooseLineOption (int cell);

// Stores a choice of the cell's option and, when the current score's
// selection holds items, sends the option's command for them with
// parameter -1: 0x3517 + choice (style), 0x351A + choice (thickness),
// 0x3526 + choice (opaque), 0x3528 + choice (arrows). A cell or choice
// outside the menus changes and sends nothing (the next option's command
// lies right behind each range).
void SetLineOption (int cell, int choice);
