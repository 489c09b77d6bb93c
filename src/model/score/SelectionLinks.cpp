/*
 * Keeps the shared selection hooks; resetting assigns an all-null table.
 */
#include "model/score/SelectionLinks.h"

TSelectionLinks gSelectionLinks;

// No entries installed.
void ResetSelectionLinks()
{
    gSelectionLinks = TSelectionLinks {};
}
