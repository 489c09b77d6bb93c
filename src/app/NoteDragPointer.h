#pragma once

// The page view's pointer while a note is dragged (gNoteDragLinks): hidden
// through the program's cursor table (slot 0) over the dragged pane, given
// back afterwards as the shape the pane's tool set last, and put at a page
// point of the pane (the pane's own coordinates).
void InstallNoteDragPointer();
