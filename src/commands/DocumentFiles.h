#pragma once

#include "commands/DocumentLinks.h"

#include <juce_core/juce_core.h>

#include <cstdint>

struct TFontInfo;

// The File operations that bring a document in or write it out: New
// (through the New Score dialog), Open..., Revert, Save and Save As...,
// Import, Export and Print. Choosers and questions go through
// gDocumentLinks; a cancelled chooser changes nothing.

// The page of the New Score dialog's last accepted run (0 create, 1 recent,
// 2 open, 3 import); the next run opens on it.
extern int gLastNewScoreMode;
// Scores made from templates in this run; only grows.
extern int gUntitledCount;
// Opens a side panel after New (tools, or the library for a score without
// tracks or measures); on by default, not kept in the preferences.
extern bool gShowPanelAfterNew;

// New: the New Score dialog, then the new score's zoom and a side panel.
void NewScore();

// Shows the New Score dialog until a choice succeeds (true) or it is
// cancelled (false). Without the dialog installed, a score of the
// new-score defaults is made.
bool RunNewScoreDialog();

// Whether the New Score loop is running (its previews, the new score's
// build): the side panels do not reload on each of its score changes but
// once when it ends.
bool IsBuildingNewScore();

// Open...: "Load Score" in the "MusicFolder" preference; the file opened
// and put first in the recent files. False when cancelled or not opened.
bool LoadScore();

// Revert: asks "Do you want to abandon your changes to <name>?" under
// "Revert to previous version"; Yes reads the score's file again (its
// ".stv" twin when the ".stvx" file is missing) into the last place of the
// list. Nothing when neither exists.
void RevertScore();

// Save (askName false) and Save As... (true) of the document: the main
// score, also while one of its parts is shown. A score with a file is saved
// in place without asking; otherwise "Save Score As" asks. The file is
// always written as ".stvx", in page view. True only when it was written: a
// failed write keeps the score's file, the recent files and its changed flag.
bool SaveScoreAs (bool askName);
// "Save part": the shown score (a part score while one is shown) under a
// name "Save Score As" asks for, as a score of its own; the document and
// its changed flag stay as they are.
bool SaveShownScoreAs();

// Import: the file (or one chosen under "Import MIDI or MusicXML File" in
// "ImportInputFolder" when the path is empty) opened as a new document.
bool ImportFile (const juce::File& file);

// Export as a MIDI (true) or MusicXML (false) file: the chooser starts in
// the folder of the last export of this run (else the scores folder) with
// the score's name; the exporter writes the chosen file with its extension.
void ExportScore (bool midi);

// Print...: the print job on a copy of the current score's printer
// settings with its document name (cut to 255 bytes of whole characters)
// and its page count; the settings are stored back when it printed.
void PrintCurrentScore();

// The longest start of the text that fits in maxBytes bytes of UTF-8
// without cutting a character.
juce::String CutToWholeUtf8 (const juce::String& text, int maxBytes);

// A font as a 6-byte font descriptor: the typeface's font id, the size
// (points / 1.3 + 0.49, truncated) and the style bits (1 "Bold" in the
// style name, 2 "Italic" or "Oblique", 4 underlined).
TFontInfo MakeFontDescriptor (const juce::String& typeface, float heightInPoints, const juce::String& styleName,
                              bool underlined);

// The start values of the operations' globals; the export folder forgotten.
void ResetDocumentFiles();
