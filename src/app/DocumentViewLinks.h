#pragma once

// Installs what the document operations ask of the shell (gDocumentLinks):
// the question boxes through CAlert, the window title, the main view's
// timer, views and panels, the tool, the print job and the play line. The
// file choosers are the desktop's (InstallDesktopRoutes). Called by
// InstallProgramLinks.
void InstallDocumentViewLinks();

// The framework's file chooser, run modally, for a document operation.
struct TFileChoice;
namespace juce { class File; }
juce::File RunFileChooser (const TFileChoice& choice);

// The sequencer's play position for the play follower; false while
// nothing plays.
struct TPlayPosition;
bool ReadPlayPosition (TPlayPosition& position);
