#include "ui/palettes/CDrumTools.h"

#include "ui/palettes/ToolMenus.h"

// The menu comes after the selection, so the cell is lit while it shows.
void CDrumTools::SelectCell (int cell)
{
    CToolBox::SelectCell (cell);
    if (cell == GRACE_CELL)
        ChooseGraceCount();
}
