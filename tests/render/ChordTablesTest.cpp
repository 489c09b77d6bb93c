// The chord-symbol tables: both 84 rows long with the rows that look odd
// kept as listed, every interval mask against the semitones it stands for,
// and the spelling look-up with its edge cases.

#include "render/ChordTables.h"

#include <gtest/gtest.h>

namespace
{
    // The semitones above the root of each suffix, as the table lists them.
    const char* const SUFFIX_SEMITONES[NUM_CHORD_SUFFIXES] = {
        "0 4 7", "0 3 7", "0 4 8", "0 3 6", "0 3 6 9", "0 2 7", "0 5 7", "0 2 5 7", "0 1 4 7", "0 2 4 7",
        "0 7", "0 4", "0 4 5 7", "0 7", "0 4 7 9", "0 2 4 7 9", "0 4 7 10", "0 4 6 10", "0 1 4 7 10",
        "0 3 4 7 10", "0 4 6 7 10", "0 3 4 6 10", "0 1 4 6 10", "1 5 7 9", "0 1 4 6 7 10", "0 5 7 10",
        "0 2 4 7 10", "0 2 4 6 10", "0 2 4 6 7 10", "0 2 5 7 10", "0 2 4 5 7 10", "0 2 4 9 10", "0 4 6 9 10",
        "0 1 4 7 9 10", "0 3 4 7 9 10", "0 2 4 6 9 10", "0 2 4 6 9", "0 2 3 7", "0 7 9", "0 3 7 11", "0 3 7 9",
        "0 2 3 7 9", "0 3 7 10", "0 3 6 10", "0 3 5 7 10", "0 3 7 10 11", "0 2 3 7 10", "0 2 3 6 10",
        "0 2 3 7 10 11", "0 2 3 5 10", "0 2 3 7 9 10", "0 4 7 11", "0 4 6 11", "0 4 8 11", "0 2 4 7 9 11",
        "0 2 4 7 11", "0 4 6 7 11", "0 2 4 7 11", "0 2 5 7 11", "0 2 4 6 11", "0 2 4 7 8 11", "0 2 4 6 11",
        "0 2 4 7 9 11", "0 2 4 6 9 11", "0 1 4 7 8 9 11", "0 1 3 5 8 10", "0 2 4 6 7 9 11", "0 4 8 10",
        "0 1 4 8 10", "0 3 4 8 10", "0 2 9", "0 4 8 11", "0 3 4 8 10", "0 3 4 6 7 10", "0 4 5 7 10",
        "0 4 7 9 10", "0 6 10", "0 1 4 8 10", "0 3 6 10", "0 4 6 7", "0 3 7 8", "0 2 3 11", "0 1 4 5",
        "0 4 8 10",
    };

    // The mask of a list of semitones.
    int MaskOf (const juce::String& semitones)
    {
        int mask = 0;
        for (const auto& n : juce::StringArray::fromTokens (semitones, " ", ""))
            mask |= 1 << n.getIntValue();
        return mask;
    }
}

// Every mask equals its semitones; bits above 11 are never set.
TEST (ChordTablesTest, MasksEqualTheirSemitones)
{
    ASSERT_EQ (gChordSuffixes.size(), 84u);
    ASSERT_EQ (gChordXmlKinds.size(), 84u);
    for (int row = 0; row < NUM_CHORD_SUFFIXES; ++row)
        EXPECT_EQ (gChordSuffixes[static_cast<std::size_t> (row)].intervals, MaskOf (SUFFIX_SEMITONES[row])) << row;
}

// The rows a reader might take for mistakes stay as listed: 23 without its
// root, 82 and 83 with degree words as kinds, 10 and 13 sharing intervals
// under different kinds.
TEST (ChordTablesTest, OddRowsStayAsListed)
{
    EXPECT_STREQ (gChordSuffixes[23].name, "7 b9#5");
    EXPECT_EQ (gChordSuffixes[23].intervals & 1, 0);
    EXPECT_STREQ (gChordXmlKinds[82].kind, "b5");
    EXPECT_STREQ (gChordXmlKinds[83].kind, "b13");
    EXPECT_STREQ (gChordSuffixes[83].name, "7 b13");

    EXPECT_EQ (gChordSuffixes[10].intervals, gChordSuffixes[13].intervals);
    EXPECT_STREQ (gChordSuffixes[10].name, "omit3");
    EXPECT_STREQ (gChordXmlKinds[10].kind, "major");
    EXPECT_STREQ (gChordXmlKinds[10].degree1, "no 3");
    EXPECT_STREQ (gChordSuffixes[13].name, "5");
    EXPECT_STREQ (gChordXmlKinds[13].kind, "power");
    EXPECT_STREQ (gChordXmlKinds[13].degree1, "");

    EXPECT_STREQ (gChordXmlKinds[54].degree1, "major-sixth");
    EXPECT_STREQ (gChordXmlKinds[54].degree2, "9");
}

// Suffix names by number, empty from 84 up and below 0.
TEST (ChordTablesTest, SuffixNamesByNumber)
{
    EXPECT_EQ (GetChordSuffixName (0), "major");
    EXPECT_EQ (GetChordSuffixName (7), "sus2, sus4");
    EXPECT_EQ (GetChordSuffixName (83), "7 b13");
    for (int suffix : { 84, 255, -1 })
        EXPECT_TRUE (GetChordSuffixName (suffix).isEmpty()) << suffix;
}

// The sets' sizes, the half-diminished sign, the choice past a set's end,
// an unknown kind, and "no" for omit when asked.
TEST (ChordTablesTest, SpellingLookUp)
{
    const int sizes[NUM_SPELLING_KINDS] = { 7, 4, 6, 2, 2, 2, 2, 2, 2 };
    for (int kind = 0; kind < NUM_SPELLING_KINDS; ++kind)
        EXPECT_EQ (GetChordSpellingCount (kind), sizes[kind]) << kind;

    const auto sign = juce::String::fromUTF8 (gHalfDimSign);
    ASSERT_EQ (sign.length(), 1);
    EXPECT_EQ (sign[0], static_cast<juce::juce_wchar> (0x00D8));
    EXPECT_EQ (GetChordSpelling (8, 1), sign);
    EXPECT_STREQ (gHalfDimSpellings[1], gHalfDimSign);

    const struct
    {
        int kind, choice;
        bool omitAsNo;
        const char* expected;
    } cases[] = {
        { 0, 0, false, "" },           // "major" with the first choice shows no suffix
        { 0, 6, false, "^" },
        { 1, 3, false, "-" },
        { 2, 0, false, "ma" },
        { 6, 1, false, "+" },
        { 7, 1, false, "o" },
        { 1, 4, false, "m" },          // past the set: its first spelling
        { 3, 200, false, "sus" },
        { 5, -1, false, "omit" },
        { 5, 1, false, "OMIT" },
        { 5, 1, true, "no" },          // "Replace omit with no" whatever the choice
        { 4, 1, true, "ADD" },
        { 9, 0, false, "" },           // not a spelling kind
        { -1, 0, false, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (GetChordSpelling (c.kind, c.choice, c.omitAsNo), c.expected) << c.kind << " " << c.choice;
}
