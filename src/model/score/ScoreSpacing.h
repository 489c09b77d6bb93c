#pragma once

// The note-spacing values that the measure layout reads from its score, in
// one place: the width of a note value's row and the two grace-note gaps.
// Spacing values are hundredths of the system's spacing unit.

class CScore;

// The two gaps of grace notes: between grace notes, and before the main note.
struct TGraceGaps
{
    int between = 0;
    int beforeMain = 0;
};

// The width of a value row (0 double whole .. 7 sixty-fourth, clamped):
// the dotted column when dotted, else the tuplet column in a tuplet, else
// the plain one; without a score the plain pulse width 200.
int GetScoreNoteSpacing (const CScore* score, int row, bool dotted, bool inTuplet);

// The grace gaps of the score's note-spacing table (0 without a score). The
// table keeps one grace value, which serves as both gaps.
TGraceGaps GetScoreGraceGaps (const CScore* score);
