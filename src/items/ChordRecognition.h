#pragma once

// Finding chords of the chord library: by played pitches (with inversions
// and a slash bass), by an interval mask for the old chord symbols, and by
// a typed chord name for the chord panel and the MusicXML harmony import.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

struct CGuitarFrame;

// The chord panel's current chord: the library index the last name look-up
// found (-1 none).
extern int gCurrentChordIndex;

// The first library chord whose root is the root pitch's class, whose bass
// is the first pitch's class and whose interval mask is that of the
// pitches over the root; a half-diminished mask must name the type the
// score's half-diminished setting chooses (type 78 always for five
// pitches). The mark GetChordMask adds when the outer pitches share a
// class is not part of any library chord's mask and is left out of the
// comparison, so that doubled roots are found. -1 when none.
int FindChordByNotes (int rootPitch, const std::vector<int>& pitches);
// The same with the first pitch as the root.
int FindChordByNotes (const std::vector<int>& pitches);

// The library chord of played pitches: the lowest as the root, else
// another as the root (an inversion), else another as the root of the
// pitches above the lowest, which then is a slash bass (a library chord
// with that bass preferred). The chord's root, bass and mask come out;
// -1 when none.
int RecognizeChord (std::vector<int> pitches, int& root, int& bass, std::int32_t& mask);

// Fills a frame for an old chord symbol's interval mask from the library's
// guitar chords (tuning 0) of that mask: the same root and bass, else the
// same root, else the first, with root and bass set. Without one the frame
// is a new record showing a generic name ("m9(add13)" for 0xAD1, else "?")
// as its stored text; the answer is then false.
bool ComposeChordSuffix (CGuitarFrame& frame, int root, int bass, std::int32_t mask);

// Looks a typed chord name up in the library: its root (any spelling),
// suffix (in the score's spellings or as the type's own name) and slash
// bass. The index found is left in gCurrentChordIndex; false when none.
bool FindChordByName (const juce::String& name);

// No chord is current.
void ResetChordRecognition();
