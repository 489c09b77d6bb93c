// Root and bass spellings of chord texts: the table, respelling, the
// step conversions, cycling and the German letters.

#include "render/ChordSpellings.h"

#include <gtest/gtest.h>

TEST (ChordSpellingsTest, TableLookUpFindsTheFirstMatch)
{
    int pc = -1;
    int column = -1;
    ASSERT_TRUE (FindChordSpelling ("Dbb", pc, column));
    EXPECT_EQ (pc, 0);
    EXPECT_EQ (column, 2);
    ASSERT_TRUE (FindChordSpelling ("C#", pc, column));
    EXPECT_EQ (column, 0) << "a black key's third column repeats its first";
    EXPECT_FALSE (FindChordSpelling ("H", pc, column));
    EXPECT_EQ (GetRootSpelling (11, 2), "Ax");
    EXPECT_EQ (GetRootSpelling (12, 0), "");
    EXPECT_EQ (GetRootSpelling (3, 3), "");
}

// Root and bass in their columns; what the table lacks stays as typed.
TEST (ChordSpellingsTest, RespellKeepsTheSuffix)
{
    const struct
    {
        const char* text;
        int rootColumn;
        int bassColumn;
        const char* result;
    } cases[] = {
        { "C6/9", 0, 0, "C6/9" },            // "9" is no note: 6/9 stays
        { "C6/9", 1, 1, "B#6/9" },
        { "C#m7/G#", 1, 1, "Dbm7/Ab" },
        { "Dbmaj7", 0, 0, "C#maj7" },
        { "E/B", 1, 2, "Fb/Ax" },
        { "Hm7", 1, 0, "Hm7" },              // not in the table
        { "F#7/A/C", 0, 1, "F#7/AC" },       // a second slash is dropped: the bass "AC" is no note
        { "", 1, 1, "" },
    };
    for (const auto& c : cases)
    {
        juce::String text = c.text;
        RespellChordText (text, c.rootColumn, c.bassColumn);
        EXPECT_EQ (text, c.result) << c.text;
    }
}

TEST (ChordSpellingsTest, StepsAndSpellings)
{
    const struct
    {
        int step;
        int alteration;
        int pc;
        int column;
    } toSpelling[] = {
        { 2, 2, 6, 0 },    // E double sharp is written F#
        { 0, 2, 2, 0 },    // C double sharp is written D
        { 6, 2, 1, 0 },    // B double sharp: C#
        { 3, -2, 3, 1 },   // F double flat: Eb
        { 0, -2, 10, 1 },  // C double flat: Bb
        { 1, -2, 0, 0 },   // D double flat: C
        { 6, 1, 0, 1 },    // B#
        { 3, -1, 4, 1 },   // Fb
        { 4, 0, 7, 0 },
        { 7, 0, 0, 0 },    // steps wrap
        { -1, -1, 10, 1 },
    };
    for (const auto& c : toSpelling)
    {
        int pc = -1;
        int column = -1;
        StepToSpelling (c.step, c.alteration, pc, column);
        EXPECT_EQ (pc, c.pc) << c.step << " " << c.alteration;
        EXPECT_EQ (column, c.column) << c.step << " " << c.alteration;
    }

    const struct
    {
        int pc;
        int column;
        int step;
        int alteration;
    } toStep[] = { { 0, 2, 1, -2 }, { 9, 2, 6, -2 }, { 4, 2, 1, 2 }, { 10, 1, 6, -1 }, { 5, 1, 2, 1 }, { 7, 0, 4, 0 } };
    for (const auto& c : toStep)
    {
        int step = -1;
        int alteration = -9;
        SpellingToStep (c.pc, c.column, step, alteration);
        EXPECT_EQ (step, c.step) << c.pc << " " << c.column;
        EXPECT_EQ (alteration, c.alteration) << c.pc << " " << c.column;
    }

    for (int alteration = -2; alteration <= 2; ++alteration)
        EXPECT_EQ (AccidentalToAlteration (AlterationToAccidental (alteration)), alteration);
    EXPECT_EQ (AccidentalToAlteration (0), 0);
    EXPECT_EQ (AccidentalToAlteration (9), 0);
}

TEST (ChordSpellingsTest, CyclingAndGermanLetters)
{
    // C: 0, 1, 2, 0; D flat: 0, 1, 0.
    EXPECT_EQ (NextSpellingColumn (0, 0), 1);
    EXPECT_EQ (NextSpellingColumn (0, 1), 2);
    EXPECT_EQ (NextSpellingColumn (0, 2), 0);
    EXPECT_EQ (NextSpellingColumn (1, 0), 1);
    EXPECT_EQ (NextSpellingColumn (1, 1), 0);
    EXPECT_EQ (NextSpellingColumn (1, 2), 0);

    const char* const cases[][2] = { { "Bb7", "B7" }, { "B7", "H7" }, { "B#", "H#" }, { "Bbb", "Bb" }, { "Cm", "Cm" }, { "", "" } };
    for (const auto& c : cases)
    {
        juce::String text = c[0];
        ApplyGermanNoteNames (text);
        EXPECT_EQ (text, c[1]) << c[0];
    }
}
