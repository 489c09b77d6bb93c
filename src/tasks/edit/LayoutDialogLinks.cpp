#include "tasks/edit/LayoutDialogLinks.h"

TLayoutDialogLinks gLayoutDialogLinks;

// A fresh record has every entry empty.
void ResetLayoutDialogLinks()
{
    gLayoutDialogLinks = TLayoutDialogLinks();
}
