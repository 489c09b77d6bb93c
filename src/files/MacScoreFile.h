#pragma once

// Parts of the reader of the old Mac score files (first four bytes "STDC"):
// the header with its paper rectangles, the track list, the move of items
// stored past the end of their bar into the next bar, and the font sizes of
// the Mac program's scale. The page, system and bar lists, page texts and
// lyric lines of these files are not read yet, so the open still refuses
// such files after its warning.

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

// The "TRAK" list into the score's tracks (never more than it has); false
// for another tag or an empty list.
bool ReadMacTrackList (CScore& score, CBinStream& stream);

// Items stored at slot 1024 or later move to the start of the next bar of
// their track (slot and clock 0, offset clock -100, one bar less of span);
// in a track's last bar they stay. Then the clocks are recounted and the
// moved originals purged.
void MoveLateItems (CScore& score);

// The Mac program drew five fonts of the first set 1.4 times larger than it
// stored them: guitar, multi-rest, alternate meter, time code and lyric.
void ScaleMacFonts (CScore& score);
