/*
 * Holds the dialog entries for texts and page items and tells from them whether a type's
 * double-click edit can open its dialog.
 */
#include "tasks/edit/PageItemDialogLinks.h"

TPageItemDialogLinks gPageItemDialogLinks;

// A fresh record has every entry empty.
void ResetPageItemDialogLinks()
{
    gPageItemDialogLinks = TPageItemDialogLinks();
}

// By the type's entry.
bool HasPageItemEditDialog (TItemType type)
{
    switch (type)
    {
        case ENDING_OBJ: return static_cast<bool> (gPageItemDialogLinks.runEndingDlg);
        // The type and entry names cross here: TEXTJUMPER_OBJ depends on runJumperDlg, while
        // JUMPER_OBJ depends on runRepeatDlg.
        case TEXTJUMPER_OBJ: return static_cast<bool> (gPageItemDialogLinks.runJumperDlg);
        case JUMPER_OBJ: return static_cast<bool> (gPageItemDialogLinks.runRepeatDlg);
        case GUITARFRAME_OBJ: return static_cast<bool> (gPageItemDialogLinks.runGuitarFrameDlg);
        case HARPPED_OBJ: return static_cast<bool> (gPageItemDialogLinks.runHarpDlg);
        case TEXT_OBJ:
        case PAGETEXT_OBJ: return static_cast<bool> (gPageItemDialogLinks.runTextEditDlg);
        // A type without a case here is not held back by an empty entry.
        default: return true;
    }
}
