#pragma once

// The start-up of the edits of texts and page items: the text,
// title-block and header-or-footer tasks answer the page view's links, a
// double-clicked text opens the text task; the makers of the ending,
// navigation-marker, repeat, harp and capo tasks, the measure's hit-point
// editor, the guitar frame editor and the harp tool's dialog.

// Registers the makers and installs the links.
void InstallPageItemEdits();
