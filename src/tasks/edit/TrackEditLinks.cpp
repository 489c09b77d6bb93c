#include "tasks/edit/TrackEditLinks.h"

TTrackEditLinks gTrackEditLinks;

// A fresh record has every entry empty.
void ResetTrackEditLinks()
{
    gTrackEditLinks = TTrackEditLinks();
}
