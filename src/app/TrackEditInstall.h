#pragma once

// The start-up of the track-edit tasks: the makers of the staff, track-set,
// Hide/Show Staves, explode and tablature tasks, and the page menus' group
// name edit.

// Registers the makers and installs the group-name edit.
void InstallTrackEditTasks();
