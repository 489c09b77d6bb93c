// The built-in instruments: the row groups and their invariants, the rows
// the readers single out, and the by-index reads outside the table.

#include "render/InstrumentTable.h"

#include <gtest/gtest.h>

#include <set>

// Rows 0-138 are pitched and cover every General MIDI program; 139-185 are
// the percussion keys 35-81 in order; 186-195 generic percussion with key 0
// except the triangle; every percussion row has family 3, clef 11, no program.
TEST (InstrumentTableTest, RowGroupsKeepTheirInvariants)
{
    ASSERT_EQ (gInstrumentTable.size(), 196u);
    std::set<int> programs;
    for (int row = 0; row < NUM_INSTRUMENTS; ++row)
    {
        SCOPED_TRACE (row);
        const auto& entry = gInstrumentTable[static_cast<std::size_t> (row)];
        EXPECT_NE (entry.family, 4);
        if (row < FIRST_DRUM_KEY_ROW)
        {
            EXPECT_EQ (entry.drumKey, -1);
            EXPECT_GE (entry.program, 0);
            EXPECT_LE (entry.program, 127);
            programs.insert (entry.program);
            continue;
        }
        EXPECT_EQ (entry.family, 3);
        EXPECT_EQ (entry.clef, 11);
        EXPECT_EQ (entry.program, -1);
        if (row < FIRST_GENERIC_PERCUSSION_ROW)
            EXPECT_EQ (entry.drumKey, 35 + (row - FIRST_DRUM_KEY_ROW));
        else
            EXPECT_EQ (entry.drumKey, row == 188 ? 80 : 0);
    }
    EXPECT_EQ (programs.size(), 128u);
}

// The rows the readers rely on, misspellings and shared programs included.
TEST (InstrumentTableTest, TellingRows)
{
    const struct
    {
        int row;
        const char* name;
        const char* picture;
        int family, clef, program;
        const char* soundId;
    } cases[] = {
        { 0, "Grand Piano", "Grand_Piano_01_png", 5, 0, 0, "keyboard.piano.grand" },
        { 4, "Electric Piano", "Keyboard_01_png", 5, 0, 4, "keyboard.piano.electric" },
        { 5, "Electric Piano", "Keyboard_01_png", 5, 0, 5, "keyboard.piano.electric" },
        { 6, "Harpsicord", "Harpsicord_01_png", 5, 0, 6, "keyboard.harpsichord.8'" },
        { 16, "Organ", "Organ_01_png", 5, 0, 16, "keyboard.organ.drawbar" },
        { 17, "Organ", "Organ_01_png", 5, 0, 17, "keyboard.organ.percussive" },
        { 20, "Organ", "Organ_01_png", 5, 0, 20, "keyboard.organ.reed" },
        { 35, "Fretless Bass", "Bass_Guitar_01_png", 6, 1, 35, "guitar.bass.electric.retless" },
        { 42, "Cello", "Cello_01_png", 2, 3, 42, "strings.violoncello" },
        { 54, "Female Vocal", "Female_Vocal_01_png", 7, 0, 52, "voice.femal.ah" },
        { 79, "Conta Bassoon", "Contra_Bassoon_01_png", 0, 1, 70, "wind.bassoons.contrabassoon" },
        { 138, "Gunshot", "Chorus_01_png", 10, 0, 127, "unpitched.exotic.seashore" },
        { 139, "Bass Drum", "Bass_Drum_01_png", 3, 11, -1, "unpitched.drum.very low.bass drum" },
        { 188, "Triangle", "Triangle_01_png", 3, 11, -1, "unpitched.metal.bells.high.triangle" },
        { 195, "Wind Chimes", "Wind_Chimes_01_png", 3, 11, -1, "unpitched.wood.high.casanets" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.row);
        const auto& entry = gInstrumentTable[static_cast<std::size_t> (c.row)];
        EXPECT_STREQ (entry.name, c.name);
        EXPECT_STREQ (entry.picture, c.picture);
        EXPECT_EQ (entry.family, c.family);
        EXPECT_EQ (entry.clef, c.clef);
        EXPECT_EQ (entry.program, c.program);
        EXPECT_STREQ (entry.soundId, c.soundId);
    }
    for (int row : { 52, 53, 54 })
        EXPECT_EQ (gInstrumentTable[static_cast<std::size_t> (row)].program, 52) << row;
    for (int row : { 80, 81, 82 })
        EXPECT_EQ (gInstrumentTable[static_cast<std::size_t> (row)].program, 71) << row;
}

// Reading by index gives the row's texts inside 0-195 and empty texts outside.
TEST (InstrumentTableTest, ReadsByIndexStayInsideTheTable)
{
    EXPECT_EQ (GetInstrumentName (195), "Wind Chimes");
    EXPECT_EQ (GetInstrumentPicture (195), "Wind_Chimes_01_png");
    for (int index : { 196, -1, 100000, -100000 })
    {
        EXPECT_TRUE (GetInstrumentName (index).isEmpty()) << index;
        EXPECT_TRUE (GetInstrumentPicture (index).isEmpty()) << index;
    }
}
