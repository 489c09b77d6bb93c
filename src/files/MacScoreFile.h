#pragma once

// The reader of the old Mac score files (first four bytes "STDC"), which
// the program reads and never writes: the header with its paper
// rectangles, then the lists of tracks, pages, systems and bars (each by
// its own reader, files/CMac*Array), the page texts and lyric lines, the
// font table and the output devices; then the items stored past the end of
// their bar move into the next bar, the fix-ups every binary reader runs
// are made and the fonts are brought to the current scale.

#include "model/items/TError.h"

#include <juce_graphics/juce_graphics.h>

class CBinStream;
class CScore;

// A rectangle of the Mac files: four 16-bit values top, left, bottom, right
// in points (1/72 inch).
juce::Rectangle<int> ReadMacRect (CBinStream& stream);

// The magic and the header: versions, the structure built from the counts
// (at most 128 tracks; a negative count fails with 10), the display and
// option flags, the paper and margins from the page and paper rectangles,
// the three fonts. Answers 0, or 3 for another magic or an empty header.
int ReadMacScoreHeader (CScore& score, CBinStream& stream);

// Reads a whole file into a new, empty score: 0, 3 for another magic or an
// empty header, 10 when a list is damaged (what was read stays in the
// score; the caller discards it). Damage found inside a record throws
// TError. The reading context (version, Mac flag) is cleared on every way
// out.
TErrorCode ReadMacScore (CScore& score, CBinStream& stream);

// The same from a file.
TErrorCode ReadMacScore (CScore& score, const juce::File& file);

// A guitar frame takes the clock of the note it stands at (one of its staff
// and voice from 20 slots before to 80 after its slot). Items stored at
// slot 1024 or later move to the start of the next bar of
// their track (slot and clock 0, offset clock -100, one bar less of span);
// in a track's last bar they stay. Then the clocks are recounted and the
// moved originals purged.
void MoveLateItems (CScore& score);

// The Mac program drew five fonts of the first set 1.4 times larger than it
// stored them: guitar, multi-rest, alternate meter, time code and lyric.
void ScaleMacFonts (CScore& score);
