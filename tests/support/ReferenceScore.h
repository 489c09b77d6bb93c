#pragma once

// The reference score of the file tests, made with the program's own
// editing operations in the order a user would make them: a new score from
// the new-score choices, notes and rests entered one by one (with automatic
// beaming after entry), a chord, a tie across a barline, a key change and a
// clef change in the middle of the score.
//
// Three tracks of six 4/4 measures opening in G major:
// - track 0 (treble): quarters, beamed eighths, a dotted quarter, a chord,
//   a quarter tied over the barline into a half note, quarter and half
//   rests;
// - track 1 (bass clef): half and whole notes, quarters;
// - track 2 (treble, alto clef from measure 4): quarters and eighths.
// Every track changes to F major at measure 4.

class CScore;

namespace ReferenceScore
{
    // Measures and tracks of the reference score.
    constexpr int NUM_TRACKS = 3;
    constexpr int NUM_BARS = 6;
    // The measure (index) where the key changes in every track and the clef
    // of track 2 changes.
    constexpr int CHANGE_BAR = 3;
    // The key code every track changes to there (F major) and the clef
    // (a row of gClefTable: alto) track 2 changes to.
    constexpr int CHANGED_KEY = 1;
    constexpr int CHANGED_CLEF = 2;

    // Fills an empty score with the reference music; gScore points at the
    // score while it is built and is null afterwards.
    void Build (CScore& score);

    // Ties the note of voice 0 at a clock of a measure to the first note of
    // the next measure as the tie code does; throws when there are no notes
    // to tie or the tie is not taken.
    void TieOverBarline (CScore& score, int track, int bar, int clock);
}
