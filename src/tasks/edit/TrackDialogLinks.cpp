#include "tasks/edit/TrackDialogLinks.h"

TTrackDialogLinks gTrackDialogLinks;

// A fresh record has every entry empty.
void ResetTrackDialogLinks()
{
    gTrackDialogLinks = TTrackDialogLinks();
}
