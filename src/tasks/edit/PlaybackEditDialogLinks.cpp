#include "tasks/edit/PlaybackEditDialogLinks.h"

TPlaybackEditDialogLinks gPlaybackEditDialogLinks;

// A fresh record has every entry empty.
void ResetPlaybackEditDialogLinks()
{
    gPlaybackEditDialogLinks = TPlaybackEditDialogLinks();
}
