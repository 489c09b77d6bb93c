#pragma once

#include "commands/TOpenScoreList.h"

#include <juce_core/juce_core.h>

class CScore;

// The operations on the open documents: open a score file, show a score,
// close one (asking to save it), close all at quit, and the New Score
// dialog's preview score. Message thread only.

// The state flags of the file operations live with the document seams
// (gLoadingScore, gAutoSaving, gQuitting), the score writer (gWritingScore)
// and the current-score helpers (gPreviewMode).
// Output device that incoming MIDI is echoed to; -1 none.
extern int gThruDevice;
// The most recent files, newest first.
constexpr int MAX_RECENT_FILES = 10;

// What the open-score operations tell the views, which are built above this
// layer: a score became the shown one, or none is left. Empty entries are
// skipped.
struct TOpenScoreViews
{
    void (*scoreShown) (CScore& score) = nullptr;
    void (*noScoreShown)() = nullptr;
    // The New Score dialog's preview pane shows a preview score (null: none).
    void (*previewShown) (CScore* score) = nullptr;
};

extern TOpenScoreViews gOpenScoreViews;

// Opens a score file as a new document (as the preview while gPreviewMode
// is set). A file whose path is exactly that of an open score is refused
// with "<name> is already open."; a reader's failure is told under "File
// Open Error" (nothing for the user's own refusal, code 1) and the score
// shown before stays shown. On success the score is shown, listed at the
// end, put first in the recent files with addToRecent, and its tracks'
// stored mixer values are sent again. The list's limit is the callers'.
bool OpenScoreFile (TOpenScoreList& list, const juce::File& file, bool addToRecent);

// Tells under "File Open Error" that the file was not opened because four
// scores are open: every way of opening a file that finds the list full
// (a drop, the browser, a second start) says so instead of passing over it.
void ShowNoRoomToOpen (const juce::File& file);

// Makes a score (main or part score) the shown one: gScore and gMainScore,
// its settings program-wide, its layout, its sound graph (the main score's,
// made on first showing), the views, the cursor;
// gLastCommand becomes -1 and the window's title follows.
void SetCurrentScore (CScore& score);

// The window title: the application's name, " - [", the shown score's
// document name and "]"; the name alone without a score.
void UpdateWindowTitle();

// Closes the shown score. A changed one asks "Save your changes to <name>
// / before closing?" ("before quitting" when quitting) under "Close Score":
// Yes saves (a save that does not happen abandons the close), No closes,
// Cancel abandons. False while playing or when abandoned (the tool in use
// before comes back). Outside a quit and a preview, with "NewDialog" on, a
// closed last score opens the New Score dialog.
bool CloseScore (bool quitting);

// Closes a score without asking: its parts, the score with its sound graph,
// its list entry; the entry that followed it is shown (at the end the one
// before it), or no score when none is left. A part score is only unlinked and deleted.
void ReleaseScore (CScore* score);

// Closes every open score at quit, newest first, asking for the changed
// ones. False, with nothing closed, while a score file or an automatic save
// is being written; false when a question was cancelled (the scores closed
// so far stay closed). gQuitting stays set when it succeeds.
bool CloseAllScores (TOpenScoreList& list);

// The New Score dialog's preview of a template or recent file: an earlier
// preview is closed first; the file is read as a preview (gPreviewOpen while
// it is read) and stays the current score in preview mode (gPreviewMode)
// until ClosePreviewScore; the "MusicFolder" preference is kept.
bool OpenPreviewScore (const juce::File& file);
// Closes the preview, when one is shown.
void ClosePreviewScore();

// Puts a path first in the recent files (an equal entry is removed first)
// and writes the preferences with them.
void PutFirstInRecentFiles (const juce::File& file);

// Makes a score of the new-score defaults (one track of 32 measures in 4/4
// at 120 beats a minute), lists and shows it. False when the list is full.
bool OpenDefaultScore (TOpenScoreList& list);

// Deletes every listed score and empties the list; the flags back to their
// start values, the view links removed.
void ResetOpenScores();

// Gives the part scores and the score tasks the shown score: a score made
// the shown one through SetCurrentScore, the views scrolled to a measure of
// it (gPartLinks, gTaskLinks).
void InstallShownScoreLinks();
