#include "notation/EditActionLinks.h"

TEditActionLinks gEditActionLinks;

// A fresh table.
void ResetEditActionLinks()
{
    gEditActionLinks = TEditActionLinks {};
}
