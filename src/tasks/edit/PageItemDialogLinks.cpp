#include "tasks/edit/PageItemDialogLinks.h"

TPageItemDialogLinks gPageItemDialogLinks;

// A fresh record has every entry empty.
void ResetPageItemDialogLinks()
{
    gPageItemDialogLinks = TPageItemDialogLinks();
}
