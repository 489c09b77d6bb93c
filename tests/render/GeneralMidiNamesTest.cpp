// The General MIDI families: order and place of a program at the edges of
// every irregular run.

#include "render/GeneralMidiNames.h"

#include <gtest/gtest.h>

#include <string>

// Compares the family looked up for chosen programs with expected values, then checks that the
// numbers just outside 0-127 are refused without touching the order the caller already had.
TEST (GeneralMidiNamesTest, FamiliesOfPrograms)
{
    struct TCase
    {
        int program;
        int order, index;
        const char* name;
    };
    // Programs 0, 16 and 46 share order 5 with indexes 0, 8 and 16, so one order can span several
    // names and programs that are not neighbours.
    const TCase cases[] = {
        { 0, 5, 0, "Keyboards" },          { 15, 4, 15, "Chromatic Percussion" }, { 16, 5, 8, "Organ" },
        { 31, 6, 7, "Guitar" },            { 32, 6, 8, "Bass Guitar" },          { 40, 2, 4, "Strings" },
        { 45, 2, 9, "Strings" },           { 46, 5, 16, "Keyboards" },           { 47, 3, 16, "Percussion" },
        { 48, 2, 0, "Strings" },           { 55, 7, 3, "Choir" },                { 56, 1, 0, "Brass" },
        { 64, 0, 4, "Woodwinds" },         { 73, 0, 1, "Woodwinds" },            { 88, 9, 8, "Synth Pad" },
        { 96, 9, 16, "Synth Effects" },    { 103, 9, 9, "Synth Effects" },       { 104, 8, 0, "Ethnic" },
        { 119, 3, 7, "Percussive" },       { 127, 10, 7, "Sound Effects" },
    };
    for (const TCase& c : cases)
    {
        TGMFamily family;
        // A failed lookup ends the test here, before the fields are compared.
        ASSERT_TRUE (GetGMFamily (c.program, family)) << c.program;
        EXPECT_EQ (family.order, c.order) << c.program;
        EXPECT_EQ (family.index, c.index) << c.program;
        EXPECT_EQ (std::string (family.name), c.name) << c.program;
    }
    for (const int outside : { -1, 128 })
    {
        TGMFamily family;
        // 42 is no order in the cases above, so a write would show.
        family.order = 42;
        EXPECT_FALSE (GetGMFamily (outside, family));
        EXPECT_EQ (family.order, 42) << "nothing written";
    }
}
