#pragma once

// The start-up of what the instrument library panel answers: its device
// choice resolved again when the current score changes or closes, its tree
// rebuilt after a preset was saved, and the page's drops of its instruments
// and presets (a preset file applied through RemapTrackSounds). The entries
// that ask gLibraryPanel do nothing while there is no panel.
void InstallLibraryPanelLinks();
