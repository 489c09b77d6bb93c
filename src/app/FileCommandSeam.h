#pragma once

// Puts the program's own entries into gRoutes at start-up: the File menu
// (DoFileCommand), the document layer's command router and its Edit, Score,
// Tracks, Measures, Notes and Navigation dispatchers, the export dialog,
// the file choosers of the document operations, the desktop's handlers of
// the help, the in-place text box's closing and the error searches on the
// shown score (a find repaints the score view).
void InstallDesktopRoutes();
