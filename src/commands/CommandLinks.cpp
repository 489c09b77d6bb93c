#include "commands/CommandLinks.h"

TCommandLinks gCommandLinks;

// A fresh table.
void ResetCommandLinks()
{
    gCommandLinks = TCommandLinks {};
}
