#pragma once

// Puts the program's own entries into gRoutes at start-up: the File menu
// (DoFileCommand), the document layer's command router and its Edit, Score,
// Tracks, Measures, Notes and Navigation dispatchers, the export dialog,
// the file choosers of the document operations, the desktop's handlers of
// the help, the in-place text box's closing, the error searches on the
// shown score (a find repaints the score view), the Windows menu's switch
// to another open score, the cursor's refresh and the step-entry switches
// (ui/palettes/StepInput). The palette keys open the key dialog; the
// palette cells go to the tool panel's handler (toolPanelCommand,
// DoPaletteCommand of ui/palettes).
void InstallDesktopRoutes();
