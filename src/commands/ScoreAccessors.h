#pragma once

// Small operations on the current score (gScore) that panels, palettes,
// views and commands call instead of touching the score: filing an undo
// step for an edit made outside a task class, the score's chord-symbol
// settings, the tool box, an item's screen rectangle, the cursor queries
// and repainting the score views. None keeps state of its own.
//
// An edit made outside a task class goes: create the task (which saves
// what will change and files itself), change the score, repaint.

#include "render/TFontInfo.h"

#include <juce_graphics/juce_graphics.h>

class CScoreTask;
struct CScoreItem;

// What these operations ask of the views and panels; a missing entry skips
// its step.
struct TScoreAccessLinks
{
    // Converts a rectangle from the current page pane's coordinates to
    // screen coordinates.
    juce::Rectangle<int> (*pageToScreen) (const juce::Rectangle<int>& rect) = nullptr;
    // Makes a mouse tool current on the transport bar.
    void (*setTool) (int tool) = nullptr;
    // Shows a side panel of the main view (2: the palettes).
    void (*showPanel) (int panel) = nullptr;
    // Makes the tool panel's box of a kind current and its tool the insert
    // tool's.
    void (*activateToolBox) (int kind) = nullptr;
    // Refreshes the chord panel's suffix settings from the score.
    void (*refreshChordPanel) () = nullptr;
    // Refreshes the score, parts and engraver sub-panels and the text
    // panel's sections.
    void (*refreshScorePanels) () = nullptr;
    // Whether the New Score loop is building a score (the side panels are
    // reloaded once when it is done, not at each step).
    bool (*buildingNewScore) () = nullptr;
};

extern TScoreAccessLinks gScoreAccessLinks;

// Removes the installed entries and brings the chord mirrors back.
void ResetScoreAccessors();

// --- Undo steps ---

// A plain task begun on the current score under the name and filed at once,
// saving nothing (the caller saves what it changes through it); null
// without a current score and while a part is shown (an edit of the part's
// copy of the music would be lost at its next showing, out of Undo's reach).
CScoreTask* CreateNamedUndoTask (const juce::String& name);

// As CreateNamedUndoTask, saving first: with firstBar -1 the whole score
// (every skeleton, track-bar and measure), else the box of track-bars
// (tracks clamped to the score, measures put in order and clamped). Null,
// nothing filed, without a current score, while a part is shown, or when
// the save runs out of memory ("Memory Error!" is shown): the caller then
// makes no change.
CScoreTask* CreateUndoTask (const juce::String& name, int firstTrack, int firstBar, int lastTrack, int lastBar);

// --- Chord-symbol settings of the current score ---

// The byte flags. Each getter copies the score's value into its program-
// wide mirror (where it has one) and answers it; without a score the
// mirror (false for groove symbols). Each setter stores the value in its
// mirror (with or without a score) and in the score, marking that score
// modified; while a part is shown a setter changes nothing, neither the
// part's copy (built again at its next showing) nor the main score.
enum class EChordFlag
{
    SHOW_FRAMES, BASS_BELOW, REPLACE_OMIT, LARGE_CHORDS, SOLID_BARRE,
    SHOW_LEGEND, HALF_DIM, OMIT_MAJ7, OMIT_SUS4, GROOVE_SYMBOLS
};
bool GetChordFlag (EChordFlag flag);
void SetChordFlag (EChordFlag flag, bool on);

// The program-wide copies that the chord-symbol drawing reads.
struct TChordMirrors
{
    bool showFrames = false;
    bool bassBelow = false;
    bool replaceOmit = false;
    bool largeChords = false;
    bool solidBarre = false;
    bool showLegend = false;
    bool halfDim = false;
    bool omitMaj7 = false;
    bool omitSus4 = false;
    int belowStyle = 0;
    bool grooveSymbols = false;  // set only by CopyGrooveSymbolsSetting
    bool nashville = false;      // set only by CopyNashvilleSetting
};
extern TChordMirrors gChordMirrors;

int GetChordBelowStyle();
void SetChordBelowStyle (int style);
// Per category (0-5: major, minor, major7, sus, aug, alterations); the
// baseline is 0 and the scale 90 without a score.
int GetChordSpelling (int category);
void SetChordSpelling (int category, int value);
int GetChordBaseline (int category);
void SetChordBaseline (int category, int value);
int GetChordScale (int category);
void SetChordScale (int category, int value);
// Per kind (0 alterations, 1 modifiers, 2 major 7th): 1 when parenthesised.
int GetChordParentheses (int kind);
void SetChordParentheses (int kind, int value);
// The chord font and the chord-frame fret font of the active music-font set.
TFontInfo GetChordFont();
void SetChordFont (const TFontInfo& font);
TFontInfo GetChordFretFont();
void SetChordFretFont (const TFontInfo& font);

// --- Other operations ---

// The pencil becomes the mouse tool, the palette panel shows and the tool
// box kind is stored.
void SelectToolBox (int boxKind);
// The item's bounds grown by 4 on every side (a size of 0 or less stays 0),
// in screen coordinates.
void GetItemScreenRect (juce::Rectangle<int>& out, CScoreItem& item);
// The current score's track count (0 without a score).
int GetTrackCount();
// The selection's notes (and its tablature notes with includeTablature);
// 0 without a score.
int GetSelectedNoteCount (bool includeTablature);
// The staff within its track of the current position; 0 without tracks.
int GetCurrentStaff();
// The clock of the current position, truncated; 0 without measures.
int GetCurrentClock();
// Repaints the whole main view; with graphicViews also the graphic
// editor's views.
void RepaintScoreViews (bool graphicViews);
// Makes font set 0-2 the current score's music font: the items take it,
// every system is spaced again and the views and panels follow. Nothing
// without a current score.
void SetScoreMusicFont (int set);
