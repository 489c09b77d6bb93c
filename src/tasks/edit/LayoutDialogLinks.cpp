#include "tasks/edit/LayoutDialogLinks.h"

TLayoutDialogLinks gLayoutDialogLinks;

// Nothing answers until the dialogs are installed.
void ResetLayoutDialogLinks()
{
    gLayoutDialogLinks = {};
}
