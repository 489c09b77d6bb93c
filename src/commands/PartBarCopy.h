#pragma once

// The copying steps of part extraction: the part's tracks, staves, measures
// and track-bars taken from the main score into the part score that
// ExtractPart has made, the voices and divisi notes the part asks for kept,
// and the result tidied. Every step works on gExtract (TExtractContext);
// the copying ones answer false when a copy cannot allocate.

#include <vector>

class CItemArray;
struct CBarItem;
struct CBar;
struct CTrkBar;

// The live records of a list; none without one.
std::vector<CBarItem*> LiveItemsOf (CItemArray* items);

// Every part track a copy of its source track (the main score's current
// track when the part's id is gone), keeping the part track's own name and
// abbreviation; staff size, name and clef display set for the part.
bool CopyPartTracks();

// The part score's left edge, the first system's keys and clefs from the
// main score, and every system's staves set from their tracks.
bool SetupPartStaves();

// Every measure copied, its bar-level items given alter ids in the main
// score first; the part's bar numbers; then each part track's track-bars,
// the expressions meant for all tracks spread, and the measures finished.
bool CopyPartBars();

// The track-bars of a part track (source -1: the main score's current
// track) copied with the voices and divisi notes its record keeps.
bool CopyPartTrackBars (int source, int partTrack);

// Whether head part n of an item stays in a divisi or single-voice part
// (items other than notes count one head).
bool KeepDivisiHead (const CBarItem& item, int head);

// Each bar-level expression meant for all tracks copied into every
// track-bar of its measure and taken out of the bar-level list.
void SpreadAllTrackExpressions();

// Multi-measure rests dropped, accidentals and marked items laid out, the
// part shown transposed, beat charts, brackets cut to the part's tracks and
// every system justified.
void FinishPartBars();

// The lowest alter id 1-15 that no other item of the list uses; 0 when all
// fifteen are in use (the item stays untracked).
int LowestFreeBarAlterId (CBar& bar, const CBarItem& item);
