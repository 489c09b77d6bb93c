#pragma once

// Gives a track's device questions (gTrackOutputLinks) their answers from
// the device definitions: patch names, velocity curve, legato, sustain and
// volume controllers, portamento, articulation playback, the patch banks
// and the entries of the track's device menus.
void InstallTrackDeviceAnswers();
