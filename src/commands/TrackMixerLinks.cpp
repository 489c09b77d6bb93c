#include "commands/TrackMixerLinks.h"

TTrackTaskLinks gTrackTaskLinks;
TMixerLinks gMixerLinks;

// Nothing installed: no task, no engine.
void ResetTrackMixerLinks()
{
    gTrackTaskLinks = TTrackTaskLinks {};
    gMixerLinks = TMixerLinks {};
}
