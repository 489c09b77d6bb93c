#pragma once

// The start-up of the edits of endings, navigation markers, repeats, hit
// points, guitar frames, the capo and harp pedals: the makers of their
// tasks, and the measure's hit-point editor, the guitar frame editor and
// the harp tool's dialog.

// Registers the makers and installs the three links.
void InstallPageItemEdits();
