#pragma once

// The start-up of the tempo, playback-time and quantize tasks: their
// makers under the names their router rows give.

// Registers the makers.
void InstallPlaybackTimingTasks();
