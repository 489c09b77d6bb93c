#pragma once

// The spellings of chord roots and basses: the table of three spellings of
// each pitch class (column 0 the plain name, 1 the enharmonic alternative,
// 2 a third spelling), the respelling of a chord text in chosen columns,
// the conversions between a table spelling and a letter step with its
// alteration, and the German letters of the "B=H" note names.

#include <juce_core/juce_core.h>

constexpr int NUM_CHORD_SPELLING_COLUMNS = 3;

// Rows by pitch class (C 0); "x" is the double sharp.
extern const char* const gChordSpellings[12][NUM_CHORD_SPELLING_COLUMNS];

// The table spelling of a pitch class and column; empty outside the table.
juce::String GetRootSpelling (int pitchClass, int column);

// Finds a text in the table, row by row and columns 0 to 2 within a row;
// the first exact match gives its row and column. False when none matches.
bool FindChordSpelling (const juce::String& text, int& pitchClass, int& column);

// The column that follows a column when the spelling is cycled: a black key
// goes 0, 1, 0 ...; a white key 0, 1, 2, 0 ...
int NextSpellingColumn (int pitchClass, int column);

// Rewrites a chord text with its root and its bass (after a "/") respelled
// in the given columns. The root is the first character with every "b",
// "#" or "x" directly after it; a root or bass not in the table stays as
// typed; a second "/" is dropped.
void RespellChordText (juce::String& text, int rootColumn, int bassColumn);

// The German letters of the "B=H" note names applied to a whole chord text:
// a text beginning "Bb" becomes "B" and the rest; any other text beginning
// "B" becomes "H" and the rest.
void ApplyGermanNoteNames (juce::String& text);

// The letter step (0-6 for "CDEFGAB") and alteration (-2 ... +2) of the
// table spelling of a pitch class and column.
void SpellingToStep (int pitchClass, int column, int& step, int& alteration);

// The pitch class and column of a letter step with an alteration; a double
// alteration is written on the neighbouring letter. A spelling the table
// lacks gives pitch class 0, column 0.
void StepToSpelling (int step, int alteration, int& pitchClass, int& column);

// The accidental code of an alteration (-2 5, -1 2, 0 3, +1 1, +2 4) and
// back (any other code 0).
int AlterationToAccidental (int alteration);
int AccidentalToAlteration (int accidental);
