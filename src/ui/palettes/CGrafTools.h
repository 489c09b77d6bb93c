#pragma once

#include "ui/palettes/CToolBox.h"

// The graphics box (kind 9): rectangles, ovals, lines, curves, wedges,
// symbol text, picture import and export; its cells 7-10 are not tools but
// open the menu of a line option (style, thickness, fill, arrows) of the
// graphic tools (LineOptions).
class CGrafTools : public CToolBox
{
public:
    // CToolBox
    // An option cell opens its menu and leaves the tool and the box's
    // current cell as they were; every other cell is selected as usual.
    void SelectCell (int cell) override;
};
