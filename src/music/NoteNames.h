#pragma once

#include "music/PitchSpelling.h"

#include <juce_core/juce_core.h>

// The texts of spelled pitches, intervals and chord degrees; the reading of a
// typed note name is notation/NoteNameParser. The texts are the untranslated
// ones; callers pass them through the interface translation before showing
// them.
//
// Two preferences shape them and are passed in by the caller:
// - the note-name style ("NoteNameType"): NOTE_NAMES_STANDARD,
//   NOTE_NAMES_B_IS_H (German letters: B flat is "B", B is "H") or
//   NOTE_NAMES_SOLFEGE;
// - the octave number of middle C ("MiddleC"): 0 "C3", 1 "C4", 2 "C5".

constexpr int NOTE_NAMES_STANDARD = 0;
constexpr int NOTE_NAMES_B_IS_H = 1;
constexpr int NOTE_NAMES_SOLFEGE = 2;

constexpr int MIDDLE_C_IS_C3 = 0;
constexpr int MIDDLE_C_IS_C4 = 1;
constexpr int MIDDLE_C_IS_C5 = 2;

// The name of a spelled pitch with its accidental suffix ("#", "b", "x", "bb").
juce::String GetNoteNameText (const TSpelledPitch& spelled, int style);

// The name of a pitch spelled in a key, followed by its octave number
// ("C4"; a negative octave is written "C-1").
juce::String GetPitchName (int pitch, int key, int style, int middleC);

// The name of a pitch as spelled, followed by the pitch's octave number.
juce::String GetPitchName (int pitch, const TSpelledPitch& spelled, int style, int middleC);

// The semitone above C of an upper-case letter A-G, or -1 for any other
// character.
int LetterSemitone (juce::juce_wchar letter);

// The plain name of an interval of 0-7 diatonic steps ("Unison" ... "Octave");
// empty for any other number.
juce::String GetIntervalName (int steps);

// The qualified name of interval code index + 1 ("Augmented Unison" ...
// "Perfect Octave"); empty for an index outside 0-18.
juce::String GetQualifiedIntervalName (int index);

// Replaces the letter (and "#" or "b") at the start of a chord root text by
// its scale degree in a key ("F#m7" in D major becomes "3m7") and answers
// the degree text ("3", "3b", ...). A text that does not start with a letter
// A-G is left as it is and answers an empty text.
juce::String NashvilleNumber (juce::String& rootText, int key);
