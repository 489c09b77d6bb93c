#pragma once

// Part extraction: one record of the main score's parts list turned into a
// complete part score of its own (tracks, measures, systems and pages laid
// out on the part's paper), with the placements the user changed in the
// part applied again. The part score is always rebuilt from the main
// score, never merged back; the only change to the main score is the alter
// ids its items receive, by which part alterations find them.

#include "model/score/TPart.h"

#include <juce_core/juce_core.h>

#include <vector>

// Builds the part score of record index of gMainScore into the record,
// replacing (and destroying) the one it held. False when the index is not
// in the list or a step fails; then everything built is destroyed and the
// record holds no part score. A record whose part score is shown hands the
// view to the main score first. It does not show the part or repaint.
bool ExtractPart (int index);

// The part tracks' names made from the part's name: it is split at ",",
// "&", line feed and "\" into one name per track ("Violin 1,2" names
// "Violin 1" and "Violin 2"; "Horn\Tuba" "Horn" and "Tuba"), a track's own
// override wins, names are cut on whole characters to 63 bytes. An empty
// entry keeps the track's name.
std::vector<juce::String> MakePartTrackNames (const TPart& part, int numTracks);

// The steps of the extraction that tidy the laid-out part (gExtract).
void CopyPartStaffSpacing();
void ResetBarItemHeights();
void RaiseBarItemsAboveNotes();
void RaiseEndingsAboveNotes();
void AlignEndingHeights();
void ApplyPartAlterations();

// Installs ExtractPart as the part scores' extraction (gPartLinks).
void InstallPartExtraction();
