#pragma once

// The start-up of the track-edit tasks: the makers of the staff, track-set,
// Hide/Show Staves, explode and tablature tasks.

// Registers the makers.
void InstallTrackEditTasks();
