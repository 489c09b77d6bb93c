#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// The chord-symbol vocabulary: 84 suffixes in two parallel tables indexed by
// the suffix number that chord symbols and the chord library file store (so
// the row order is a file format), and the spelling sets with which suffix
// words are displayed.

// A suffix as typed and stored, and the pitch classes it stands for.
struct TChordSuffix
{
    const char* name;          // "major", "minor", "7 b5#9", ...
    std::int32_t intervals;    // bit n: the note n semitones above the root (bits 0-11; row 23 lacks the root)
};

// A suffix as a MusicXML harmony kind with up to two degree texts.
struct TChordXmlKind
{
    const char* kind;      // the kind value written (rows 82 and 83 hold "b5" and "b13")
    const char* degree1;   // "9", "#11", "no 3", or a kind word such as "suspended-fourth"; empty when absent
    const char* degree2;
};

constexpr int NUM_CHORD_SUFFIXES = 84;

extern const std::array<TChordSuffix, NUM_CHORD_SUFFIXES> gChordSuffixes;
extern const std::array<TChordXmlKind, NUM_CHORD_SUFFIXES> gChordXmlKinds;

// The name of a suffix number; empty for a number outside 0-83.
juce::String GetChordSuffixName (int suffix);

// The half-diminished sign U+00D8, as UTF-8.
extern const char* const gHalfDimSign;

// The spelling sets, chosen by the chord settings "majorIndex",
// "minorIndex", "major7Index", "susIndex" (sus, add and omit) and
// "augIndex" (aug, dim and half-dim). Texts are UTF-8.
extern const std::array<const char*, 7> gMajorSpellings;
extern const std::array<const char*, 4> gMinorSpellings;
extern const std::array<const char*, 6> gMajorSeventhSpellings;
extern const std::array<const char*, 2> gSusSpellings;
extern const std::array<const char*, 2> gAddSpellings;
extern const std::array<const char*, 2> gOmitSpellings;
extern const std::array<const char*, 2> gAugSpellings;
extern const std::array<const char*, 2> gDimSpellings;
extern const std::array<const char*, 2> gHalfDimSpellings;

// The spelling kinds, in the order of the sets above.
enum class TSpellingKind
{
    major,
    minor,
    majorSeventh,
    sus,
    add,
    omit,
    aug,
    dim,
    halfDim,
};

constexpr int NUM_SPELLING_KINDS = 9;

// The number of spellings of a kind (0-8); 0 for another kind.
int GetChordSpellingCount (int kind);

// The spelling of a kind (0-8) that a settings byte chooses. A choice past
// the set's size (a damaged chord library file) gives the set's first
// element; another kind gives an empty text. With replaceOmitWithNo the omit
// kind is spelled "no" whatever the choice.
juce::String GetChordSpelling (int kind, int choice, bool replaceOmitWithNo = false);
