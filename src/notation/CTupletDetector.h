#pragma once

// Tuplets found among performed notes: windows of the bar (a half note,
// then shorter, or a dotted quarter in /8 meters) whose one to three raw
// notes start on the thirds of the window are written as a triplet of the
// window's halves (three eighths in a quarter): with three short members
// the beam carries the number, otherwise the empty thirds get rests and the
// group a tuplet item. Four to nine notes played evenly in a window (5 in a
// quarter or a half, 7 or 9 in a half or a quarter; 4, 5, 7, 8 or 9 in /8
// meters) become a tuplet of that many slots over 4 (6 in /8 meters); seven
// or nine in a quarter alternating between two pitches into a note of the
// first are a written-out trill: a quarter note keeping the inner notes as
// hidden heads, with two grace notes after it. Works on the current staff
// and voice of the engine's settings (gNotation).

#include "notation/CNoteWriter.h"

#include <vector>

struct CTrkBar;

class CTupletDetector
{
public:
    // Finds and writes the triplets of the track-bar; false when memory ran out.
    static bool DetectTuplets (CTrkBar& trkBar);

    // Makes the tuplet items of the triplets found with rests, once the
    // voice's notes are written; false when memory ran out.
    static bool CreatePendingTuplets (CTrkBar& trkBar);

    // Ties a triplet's last note, held on well past its written end, to the
    // written pieces of the rest of its sound; false when memory ran out.
    static bool RenotateTupletNotes (CTrkBar& trkBar);

private:
    // Merges treated raw notes into the written notes they sound with;
    // false when memory ran out.
    static bool MergeIntoWrittenNotes (CTrkBar& trkBar);
    // Whether a note or raw note of the voice starts where a piece would.
    static bool PieceStartIsTaken (CTrkBar& trkBar, const std::vector<TSegment>& pieces, int count);
    // Tries one window; whether it became a triplet (failed: memory ran out).
    static bool TryWindow (CTrkBar& trkBar, int start, int window, bool& failed);
};
