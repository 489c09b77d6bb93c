#include "music/NoteNames.h"
#include "music/PitchTables.h"

#include <gtest/gtest.h>

// Pitch names with octave numbers in each style and middle-C convention.
TEST (NoteNames, GetPitchName)
{
    const struct { int pitch, key, style, middleC; const char* name; } cases[] = {
        { 60, 0, NOTE_NAMES_STANDARD, MIDDLE_C_IS_C3, "C3" },
        { 60, 0, NOTE_NAMES_STANDARD, MIDDLE_C_IS_C4, "C4" },
        { 60, 0, NOTE_NAMES_STANDARD, MIDDLE_C_IS_C5, "C5" },
        { 0, 0, NOTE_NAMES_STANDARD, MIDDLE_C_IS_C3, "C-2" },
        { 127, 0, NOTE_NAMES_STANDARD, MIDDLE_C_IS_C4, "G9" },
        { 61, 5, NOTE_NAMES_STANDARD, MIDDLE_C_IS_C4, "Db4" },
        { 61, 11, NOTE_NAMES_STANDARD, MIDDLE_C_IS_C4, "C#4" },
        { 60, 14, NOTE_NAMES_STANDARD, MIDDLE_C_IS_C4, "B#4" },     // the octave follows the pitch
        { 67, 13, NOTE_NAMES_STANDARD, MIDDLE_C_IS_C4, "Fx4" },
        { 69, 6, NOTE_NAMES_STANDARD, MIDDLE_C_IS_C4, "Bbb4" },
        { 70, 1, NOTE_NAMES_B_IS_H, MIDDLE_C_IS_C4, "B4" },
        { 71, 1, NOTE_NAMES_B_IS_H, MIDDLE_C_IS_C4, "H4" },
        { 72, 14, NOTE_NAMES_B_IS_H, MIDDLE_C_IS_C4, "H#5" },
        { 70, 1, NOTE_NAMES_SOLFEGE, MIDDLE_C_IS_C4, "sib4" },
        { 71, 1, NOTE_NAMES_SOLFEGE, MIDDLE_C_IS_C4, "si4" },
        { 66, 8, NOTE_NAMES_SOLFEGE, MIDDLE_C_IS_C3, "fa#3" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (GetPitchName (c.pitch, c.key, c.style, c.middleC), c.name);
    }
}

// Interval names by steps and by code, and nothing outside the tables.
TEST (NoteNames, IntervalNames)
{
    EXPECT_EQ (GetIntervalName (0), "Unison");
    EXPECT_EQ (GetIntervalName (4), "Fifth");
    EXPECT_EQ (GetIntervalName (7), "Octave");
    EXPECT_EQ (GetIntervalName (8), "");
    EXPECT_EQ (GetIntervalName (-1), "");

    EXPECT_EQ (GetQualifiedIntervalName (0), "Augmented Unison");
    EXPECT_EQ (GetQualifiedIntervalName (9), "Augmented Fourth");
    EXPECT_EQ (GetQualifiedIntervalName (18), "Perfect Octave");
    EXPECT_EQ (GetQualifiedIntervalName (19), "");

    // The qualified names agree with the interval table they name.
    EXPECT_EQ (gIntervalTable[9].semitones, 6);
    EXPECT_EQ (gIntervalTable[18].steps, 7);
}

// Chord roots as scale degrees of the key, with the rest of the chord kept.
TEST (NoteNames, NashvilleNumber)
{
    const struct { const char* root; int key; const char* degree; const char* text; } cases[] = {
        { "F#m7", 9, "3", "3m7" },
        { "Bb", 1, "4", "4" },
        { "Eb", 0, "3b", "3b" },
        { "G7", 0, "5", "57" },
        { "F#", 0, "4#", "4#" },
        { "Bbmaj7", 2, "1", "1maj7" },
        { "C#m", 11, "6", "6m" },          // a note of E major's scale carries no sign
        { "H7", 0, "", "H7" },
        { "", 0, "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.root);
        juce::String text (c.root);
        EXPECT_EQ (NashvilleNumber (text, c.key), c.degree);
        EXPECT_EQ (text, c.text);
    }
}
