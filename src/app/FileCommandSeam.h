#pragma once

// The File commands until the document layer's file commands are built:
// New (a score of the new-score defaults), Open... (a chosen ".stvx" file),
// Close (a changed score first asks whether to save it), Save (Save As...
// for a score never saved), Save As..., Print... (PrintCurrentScore,
// app/PrintScore) and the recent files. The other File commands do
// nothing yet.
void CarryOutFileCommand (int id);

// Puts the program's own entries into gRoutes at start-up: this File
// command seam, the document layer's command router and its Edit, Score,
// Tracks, Measures, Notes and Navigation dispatchers, the export dialog,
// the file choosers, the desktop's handlers of the help, the
// in-place text box's closing and the error searches on the shown score
// (a find repaints the score view).
void InstallDesktopRoutes();
