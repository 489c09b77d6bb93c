#pragma once

#include <juce_core/juce_core.h>

#include <array>

class CScore;

// The open scores: at most four, oldest first, owned by the list; the shown
// one is gScore (and gMainScore). The document operations open, make and
// close them here; start-up and the second-start hand-over open files.
struct TOpenScores
{
    static constexpr int MAX_OPEN_SCORES = 4;

    std::array<CScore*, MAX_OPEN_SCORES> scores {};
    int count = 0;
    int current = -1;   // index of the shown score, -1 none
};

extern TOpenScores gOpenScores;

// What the open-score operations tell the views, which are built above this
// layer: a score became the shown one (opened, made or the newest left after
// a close), or none is left. Empty entries are skipped.
struct TOpenScoreViews
{
    void (*scoreShown) (CScore& score) = nullptr;
    void (*noScoreShown)() = nullptr;
};

extern TOpenScoreViews gOpenScoreViews;

// Opens a score file into the list: refuses a file already open ("<name>
// is already open.") and a full list; reads it with the reader its
// extension chooses, showing a failure under "File Open Error"; makes the
// opened score current and, with addToRecent, puts its path at the front of
// the recent files. True when the score was opened.
bool OpenScoreFile (TOpenScores& list, const juce::File& file, bool addToRecent);

// Makes a new score with the new-score defaults (one track of 32 measures in
// 4/4 at 120 beats a minute) and makes it current; the New Score dialog takes
// this over. False when the list is full.
bool NewScore (TOpenScores& list);

// Removes the score at the index from the list and deletes it; the newest
// score left becomes the shown one (none when the list is empty). Nothing
// for an index outside the list.
void RemoveOpenScore (TOpenScores& list, int index);

// Closes every open score, newest first, unless a score file or an
// automatic save is being written (then false and nothing happens). Sets
// gQuitting while it closes.
bool CloseAllScores (TOpenScores& list);

// Deletes every listed score and empties the list (the shown score with it);
// the view links are removed.
void ResetOpenScores();
