#pragma once

#include <juce_core/juce_core.h>

#include <functional>

class CScore;

// The state of the document layer (clipboard, selection,
// parts, the last command) that the shell reads: plain globals with their
// start values, and the look-ups of a score's selection and parts, which
// InstallDocumentSeams fills from the score's CSelect and parts list.

// The id of the last repeatable command; -1 for none.
extern int gLastCommand;
// MIDI-data editing (gEditMidiData) is kept with the chain view
// (model/score/TChainView), which drawing reads.
// An automatic save is being written.
extern bool gAutoSaving;
// The bytes on the edit clipboard; it holds data when above 0.
extern int gClipboardSize;
// Set by CloseAllScores while the program quits.
extern bool gQuitting;
// The Redo Pitches mode takes pitches from the MIDI keyboard.
extern bool gRedoPitches;
// A score file is being read (OpenScoreFile sets it meanwhile).
extern bool gLoadingScore;

// What the shell needs of a score's selection: the number of selected
// items and notes, whether the first item has an inspector page, the
// playback channel of the first selected note or rest (0 the track's, 1-16;
// -1 none) and the number of tracks that hold selected measures.
struct TSelectionSummary
{
    int items = 0;
    bool firstHasInspector = false;
    int notes = 0;
    int firstChannel = -1;
    int tracksWithSelectedBars = 0;
    // Whether a selected live hairpin lies in the selection's range.
    bool hasHairpin = false;
};

// What the shell needs of a score's parts: whether the score is a part
// score, and the number of parts of its parts list (-1 without a list).
struct TPartsSummary
{
    bool isPart = false;
    int parts = -1;
};

// The look-ups; empty ones answer an empty selection and a main score
// without a parts list.
extern std::function<TSelectionSummary (const CScore&)> gSelectionSummary;
extern std::function<TPartsSummary (const CScore&)> gPartsSummary;

// The summaries through the look-ups.
TSelectionSummary GetSelectionSummary (const CScore& score);
TPartsSummary GetPartsSummary (const CScore& score);

// Every global back to its start value, the look-ups empty.
void ResetDocumentSeams();
// The look-ups answered from the score's own selection (CSelect) and parts
// list; installed at start-up.
void InstallDocumentSeams();
