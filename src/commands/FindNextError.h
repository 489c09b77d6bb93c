#pragma once

class CScore;

// The two searches of the View menu's "Incorrect Rhythms" and "Range
// Errors": from the current measure on, to the first note of the current
// track that sounds outside the track's range (range true), or to the first
// measure where a staff/voice of any track does not fill the measure
// (range false). On a find the position moves there and the answer is
// true; otherwise nothing moves.
//
// A note's pitch is read from its written position, the clef and key in
// force at it and its accidental; the range is the track's, shifted with
// the transposed display. A found note's measure becomes current with the
// note's slot as the horizontal position; a measure of wrong rhythm becomes
// current on the reporting track, staff 0, at the middle of the measure.
bool FindNextError (CScore& score, bool range);
