#pragma once

// Finding chords of the chord library: by played pitches (with inversions
// and a slash bass), by an interval mask for the old chord symbols, and by
// a typed chord name for the chord panel and the MusicXML harmony import.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

struct CGuitarFrame;

// The library index of the chord page's chosen frame (-1 none); a name
// look-up leaves the index it found here.
extern int gCurChordIndex;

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

// A typed chord name read into its parts. Root and bass are pitch classes
// (C 0), -1 when the text names none; the suffix is a row of the suffix
// table, -1 when the text has no suffix part. A suffix part that names no
// row leaves the suffix at -1 and sets unknownSuffix.
struct TTypedChord
{
    int root = -1;
    bool rootFlat = false;
    int bass = -1;
    bool bassFlat = false;
    int suffix = -1;
    bool unknownSuffix = false;
};

// Reads a chord name the way the chord page, the page's chord entry and the
// MusicXML import all read it: a root letter a-g (either case) with "#" or
// "b"/"B"; then, in lower case, a slash bass (not the "/" of "6/9"), the
// separators " ()," dropped unless the text holds "(5)", the quality words
// ("maj", "^", "m", "-", "o", "+", the half-diminished sign, ...) written
// out, "augmented" and "diminished" and their beginnings shortened to
// "aug" and "dim", and the rest compared with the suffix names without
// their separators.
TTypedChord ReadTypedChord (const juce::String& text);

// The library index of the position-th frame (0 the first) of a chord in
// library order; -1 when the chord has fewer frames.
int FindLibraryChord (int tuning, int root, int suffix, int bass, int position);

// Looks a typed chord name up in the library (the MusicXML import): the
// first frame of its root, suffix and bass in the first tuning, else in
// any. False when the name has no root or its suffix names no row. The
// index found is left in gCurChordIndex.
bool FindChordByName (const juce::String& name);

// No chord is current.
void ResetChordRecognition();
