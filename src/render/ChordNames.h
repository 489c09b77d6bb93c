#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// The texts of chord symbols: root and bass names, the displayed suffix in
// the score's spellings, the parsing of a typed chord name, and the interval
// mask of a set of played pitches.

// What a symbol's text is made of.
struct TChordNameParts
{
    int root = 0;            // pitch class 0-11
    int bass = 0;            // pitch class 0-11; shown after "/" when it differs from the root
    bool rootFlat = false;   // the enharmonic flag: flat names
    bool bassFlat = false;
    int type = 0;            // chord type, a row of gChordSuffixes
    std::int32_t mask = 0;   // interval mask (bit n: n semitones above the root)
};

// The score's chord-symbol settings that shape the text, and the note-name style.
struct TChordNameStyle
{
    // Spelling choices of major, minor, major seventh, sus/add/omit and aug/dim/half-dim.
    std::uint8_t spellings[5] = {};
    bool halfDim = false;       // the half-diminished mask is named "half-dim" (type 78), else "minor7 b5" (43)
    bool susAsSus = false;      // "sus4" is shown as "sus"
    bool omitAsNo = false;      // "omit" is shown as "no"
    int noteNameType = 0;       // "NoteNameType": 0 standard, 1 B=H, 2 solfege
};

// The half-diminished interval mask, named by type 78 or 43 by the setting.
constexpr std::int32_t HALF_DIMINISHED_MASK = 0x449;

// The root or bass name of a pitch class: standard letters, or with note-name
// type 1 "B" for 10 and "H" for 11 in either spelling. Empty outside 0-11.
juce::String GetChordRootName (int pitchClass, bool flat, int noteNameType);

// The displayed suffix of a chord type: each word of its name in the chosen
// spelling ("major" before a digit in the major-seventh spelling).
juce::String GetChordSuffixDisplay (int type, const TChordNameStyle& style);

// The displayed symbol: root name, suffix and, when the bass differs from the
// root, "/" and the bass name.
juce::String GetChordSuffixText (const TChordNameParts& parts, const TChordNameStyle& style);

// Splits a typed chord name into root ("C", "C#", "Dbb", "Cx"), suffix and
// bass. Answers true only when a bass follows a "/" ("6/9" stays suffix).
bool ParseChordName (const juce::String& text, juce::String& root, juce::String& suffix, juce::String& bass);

// The name given to a chord the library does not hold: the root's name and
// "m9(add13)" for the mask 0xAD1, else "?"; then "/" and the bass's name when
// the two names differ ignoring case. Sharp names, as a new chord has them.
juce::String GetGenericChordName (int root, int bass, std::int32_t mask, int noteNameType);

// The interval mask of the pitches over a root pitch: their distinct pitch
// classes (one alone made a major triad; a third alone made a triad), plus
// 0x1000 when the first and the last pitch are of one pitch class.
std::int32_t GetChordMask (int rootPitch, const std::vector<int>& pitches);
