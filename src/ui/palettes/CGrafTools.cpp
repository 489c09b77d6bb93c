#include "ui/palettes/CGrafTools.h"

#include "ui/palettes/LineOptions.h"

// The option's menu stores and applies the choice itself.
void CGrafTools::SelectCell (int cell)
{
    if (IsLineOptionCell (cell))
    {
        ChooseLineOption (cell);
        return;
    }
    CToolBox::SelectCell (cell);
}
