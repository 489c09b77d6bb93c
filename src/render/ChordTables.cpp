/*
 * Holds the chord-symbol vocabulary as constant data and answers range-checked lookups into it. A
 * suffix number selects the same row in both 84-row tables, so row 16 is "7" in one and "dominant"
 * in the other, and a row moved in one must move in the other. An interval mask cannot be turned
 * back into a suffix number, since "omit3" and "5" both hold 0x081. Spellings take a second path:
 * SpellingSet turns a kind into a view of one array, and the two public spelling functions read
 * its size or one of its elements.
 */
#include "render/ChordTables.h"

#include <span>

// Suffix name and interval mask, by suffix number.
constinit const std::array<TChordSuffix, NUM_CHORD_SUFFIXES> gChordSuffixes { {
    { "major", 0x091 },
    { "minor", 0x089 },
    { "aug", 0x111 },
    { "dim", 0x049 },
    { "dim7", 0x249 },
    { "sus2", 0x085 },
    { "sus4", 0x0A1 },
    { "sus2, sus4", 0x0A5 },
    { "add2", 0x093 },
    { "add9", 0x095 },
    { "omit3", 0x081 },
    { "omit5", 0x011 },
    { "add4", 0x0B1 },
    { "5", 0x081 },
    { "6", 0x291 },
    { "6/9", 0x295 },
    { "7", 0x491 },
    { "7 b5", 0x451 },
    { "7 b9", 0x493 },
    { "7 #9", 0x499 },
    { "7 #11", 0x4D1 },
    { "7 b5#9", 0x459 },
    { "7 b5b9", 0x453 },
    { "7 b9#5", 0x2A2 },
    { "7 b9#11", 0x4D3 },
    { "7 sus4", 0x4A1 },
    { "9", 0x495 },
    { "9 b5", 0x455 },
    { "9 #11", 0x4D5 },
    { "9 sus4", 0x4A5 },
    { "11", 0x4B5 },
    { "13", 0x615 },
    { "13 b5", 0x651 },
    { "13 b9", 0x693 },
    { "13 #9", 0x699 },
    { "13 #11", 0x655 },
    { "13 sus4", 0x255 },
    { "minor add2", 0x08D },
    { "minor add9", 0x281 },
    { "minor maj7", 0x889 },
    { "minor6", 0x289 },
    { "minor 6/9", 0x28D },
    { "minor7", 0x489 },
    { "minor7 b5", 0x449 },
    { "minor7 add4", 0x4A9 },
    { "minor7 add11", 0xC89 },
    { "minor9", 0x48D },
    { "minor9 b5", 0x44D },
    { "minor9 maj7", 0xC8D },
    { "minor11", 0x42D },
    { "minor13", 0x68D },
    { "major7", 0x891 },
    { "major7 b5", 0x851 },
    { "major7 #5", 0x911 },
    { "major7 6/9", 0xA95 },
    { "major7 add9", 0x895 },
    { "major7 #11", 0x8D1 },
    { "major9", 0x895 },
    { "major9 sus4", 0x8A5 },
    { "major9 b5", 0x855 },
    { "major9 #5", 0x995 },
    { "major9 #11", 0x855 },
    { "major13", 0xA95 },
    { "major13 b5", 0xA55 },
    { "major13 b9", 0xB93 },
    { "major13 b9b5", 0x52B },
    { "major13 #11", 0xAD5 },
    { "aug7", 0x511 },
    { "aug7 b9", 0x513 },
    { "aug7 #9", 0x519 },
    { "5 add6/9", 0x205 },
    { "7 #5", 0x911 },
    { "7 #5#9", 0x519 },
    { "7 #11#9", 0x4D9 },
    { "7 add4", 0x4B1 },
    { "7 add13", 0x691 },
    { "7 b5 omit3", 0x441 },
    { "aug9", 0x513 },
    { "half-dim", 0x449 },
    { "(#11)", 0x0D1 },
    { "minor b13", 0x189 },
    { "minor maj9", 0x80D },
    { "(b5)", 0x033 },
    { "7 b13", 0x511 },
} };

// MusicXML kind and degrees, by suffix number.
constinit const std::array<TChordXmlKind, NUM_CHORD_SUFFIXES> gChordXmlKinds { {
    { "major", "", "" },
    { "minor", "", "" },
    { "augmented", "", "" },
    { "diminished", "", "" },
    { "diminished-seventh", "", "" },
    { "suspended-second", "", "" },
    { "suspended-fourth", "", "" },
    { "suspended-second", "suspended-fourth", "" },
    { "major", "2", "" },
    { "major", "9", "" },
    { "major", "no 3", "" },
    { "major", "no 5", "" },
    { "major", "4", "" },
    { "power", "", "" },
    { "major-sixth", "", "" },
    { "major-sixth", "9", "" },
    { "dominant", "", "" },
    { "dominant", "b5", "" },
    { "dominant", "b9", "" },
    { "dominant", "#9", "" },
    { "dominant", "#11", "" },
    { "dominant", "b5", "#9" },
    { "dominant", "b5", "b9" },
    { "dominant", "b9", "#5" },
    { "dominant", "b9", "#11" },
    { "dominant", "suspended-fourth", "" },
    { "dominant-ninth", "", "" },
    { "dominant-ninth", "b5", "" },
    { "dominant-ninth", "#11", "" },
    { "dominant-ninth", "suspended-fourth", "" },
    { "dominant-11th", "", "" },
    { "dominant-13th", "", "" },
    { "dominant-13th", "b5", "" },
    { "dominant-13th", "b9", "" },
    { "dominant-13th", "#9", "" },
    { "dominant-13th", "#11", "" },
    { "dominant-13th", "suspended-fourth", "" },
    { "minor", "2", "" },
    { "minor", "9", "" },
    { "major-minor", "", "" },
    { "minor-sixth", "", "" },
    { "minor-sixth", "9", "" },
    { "minor-seventh", "", "" },
    { "minor-seventh", "b5", "" },
    { "minor-seventh", "4", "" },
    { "minor-seventh", "11", "" },
    { "minor-ninth", "", "" },
    { "minor-ninth", "b5", "" },
    { "minor-ninth", "major-seventh", "" },
    { "minor-eleventh", "", "" },
    { "minor-13th", "", "" },
    { "major-seventh", "", "" },
    { "major-seventh", "b5", "" },
    { "major-seventh", "#5", "" },
    { "major-seventh", "major-sixth", "9" },
    { "major-seventh", "9", "" },
    { "major-seventh", "#11", "" },
    { "major-ninth", "", "" },
    { "major-ninth", "suspended-fourth", "" },
    { "major-ninth", "b5", "" },
    { "major-ninth", "#5", "" },
    { "major-ninth", "#11", "" },
    { "major-thirteenth", "", "" },
    { "major-thirteenth", "b5", "" },
    { "major-thirteenth", "b9", "" },
    { "major-thirteenth", "b9", "b5" },
    { "major-thirteenth", "#11", "" },
    { "aug-seventh", "", "" },
    { "aug-seventh", "b9", "" },
    { "aug-seventh", "#9", "" },
    { "power", "major-sixth", "9" },
    { "dominant", "#5", "" },
    { "dominant", "#5", "#9" },
    { "dominant", "#11", "#9" },
    { "dominant", "4", "" },
    { "dominant", "13", "" },
    { "dominant", "b5", "no 3" },
    { "augmented-ninth", "", "" },
    { "half-diminished", "", "" },
    { "major", "#11", "" },
    { "minor", "b13", "" },
    { "major-minor", "9", "" },
    { "b5", "", "" },
    { "b13", "", "" },
} };

// Built from its code point, U+00D8, before the spelling sets that share it.
constexpr const char* gHalfDimSign = "\xC3\x98";

// A choice is a position in the set, so reordering the words changes what stored settings display.
// Words shared with gMajorSeventhSpellings sit one place later here: "maj" is choice 2 in this set
// and choice 1 in that one, so a choice cannot be carried over between them. The array length is
// repeated in the header and must change there too.
constinit const std::array<const char*, 7> gMajorSpellings { "", "ma", "maj", "M", "MA", "MAJ", "^" };
// Case carries meaning: "m" is minor here while "M" in the major sets is major, so the displayed
// text must not be case-converted.
constinit const std::array<const char*, 4> gMinorSpellings { "m", "mi", "min", "-" };
constinit const std::array<const char*, 6> gMajorSeventhSpellings { "ma", "maj", "M", "MA", "MAJ", "^" };
// The sus, add and omit sets share one setting, so their positions must stay parallel: choice 1
// gives "SUS", "ADD" and "OMIT" together.
constinit const std::array<const char*, 2> gSusSpellings { "sus", "SUS" };
constinit const std::array<const char*, 2> gAddSpellings { "add", "ADD" };
constinit const std::array<const char*, 2> gOmitSpellings { "omit", "OMIT" };
// The aug, dim and half-dim sets are parallel too: choice 0 gives the words, choice 1 the signs.
constinit const std::array<const char*, 2> gAugSpellings { "aug", "+" };
constinit const std::array<const char*, 2> gDimSpellings { "dim", "o" };
// A constinit array needs constant elements, which is why gHalfDimSign is constexpr and defined
// ahead of this line.
constinit const std::array<const char*, 2> gHalfDimSpellings { "half-dim", gHalfDimSign };

namespace
{
    // The set of a spelling kind; empty for another kind.
    std::span<const char* const> SpellingSet (int kind)
    {
        // Switches on a plain int because callers pass kinds as numbers. A new TSpellingKind value
        // needs its own case here, or it is treated as unknown. The spans view the global arrays
        // without copying, so they stay valid for the whole run, and they hide the differing array
        // lengths.
        switch (kind)
        {
            case static_cast<int> (TSpellingKind::major): return gMajorSpellings;
            case static_cast<int> (TSpellingKind::minor): return gMinorSpellings;
            case static_cast<int> (TSpellingKind::majorSeventh): return gMajorSeventhSpellings;
            case static_cast<int> (TSpellingKind::sus): return gSusSpellings;
            case static_cast<int> (TSpellingKind::add): return gAddSpellings;
            case static_cast<int> (TSpellingKind::omit): return gOmitSpellings;
            case static_cast<int> (TSpellingKind::aug): return gAugSpellings;
            case static_cast<int> (TSpellingKind::dim): return gDimSpellings;
            case static_cast<int> (TSpellingKind::halfDim): return gHalfDimSpellings;
            // The zero-length span is the signal for an unknown kind: it becomes a count of 0 in
            // GetChordSpellingCount and an early return in GetChordSpelling.
            default: return {};
        }
    }
}

// The suffix's name, empty outside the table.
juce::String GetChordSuffixName (int suffix)
{
    // Both bounds are tested while the number is still signed; -1 cast to size_t would become a
    // huge index. Suffix 83 is the last one accepted.
    if (suffix < 0 || suffix >= NUM_CHORD_SUFFIXES)
        return {};
    return juce::String::fromUTF8 (gChordSuffixes[static_cast<std::size_t> (suffix)].name);
}

// The size of a kind's set.
int GetChordSpellingCount (int kind)
{
    // Valid choices run from 0 to one less than this count: kind 2, the major seventh, gives 6, so
    // its choices are 0-5.
    return static_cast<int> (SpellingSet (kind).size());
}

// The chosen spelling; the first one for a choice the set does not hold.
juce::String GetChordSpelling (int kind, int choice, bool replaceOmitWithNo)
{
    const auto set = SpellingSet (kind);
    // Must come before any element is read, because the fallback below uses element 0, which an
    // empty set does not have.
    if (set.empty())
        return {};
    // The omit set holds no such word, so it is supplied here, ahead of the choice check. The flag
    // has no effect on the other kinds.
    if (replaceOmitWithNo && kind == static_cast<int> (TSpellingKind::omit))
        return "no";
    // Sign first, then size, so the cast only sees non-negative numbers. For sus, with two
    // spellings, choice 1 is held, while 2 and -1 are not and fall back to "sus".
    const bool held = choice >= 0 && static_cast<std::size_t> (choice) < set.size();
    // Decoding as UTF-8 matters for the half-diminished sign, whose two bytes must become one
    // character.
    return juce::String::fromUTF8 (set[held ? static_cast<std::size_t> (choice) : 0]);
}
