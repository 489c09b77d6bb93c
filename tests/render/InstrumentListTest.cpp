// The instrument list and the lookups of a built-in instrument by track
// name, program and drum key, and by MusicXML sound.

#include "app/ProgramGlobals.h"
#include "render/InstrumentList.h"
#include "render/InstrumentTable.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    // Loads the built-in instruments into the program's global list before each test, then queries
    // that list by name, sound and row number. One test also grows, reloads and empties the list,
    // which is why the fixture resets the shared state on both sides of a test. The last test
    // checks the picture picker's rows against the built-in table itself.
    class InstrumentListTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CopyInstrumentTable();
        }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

TEST_F (InstrumentListTest, FindByNameCases)
{
    struct TCase
    {
        const char* name;
        int program;
        int drumKey;
        int row;
    };
    // A program or key of -1 stands for none given. Program 40 leads to row 40, the violin,
    // although the name says guitar. An unknown name with key 36 lands on 139 + (36 - 35) = 140,
    // while program 200 with key 0 falls back to row 0.
    const TCase cases[] = {
        { "Violin 2", -1, -1, 40 },
        { "Violins", -1, -1, 40 },
        { "Violin I", -1, -1, 40 },
        { "Electric Guitar", 27, -1, 27 },
        { "Electric Guitar", 29, -1, 29 },
        { "Electric Guitar", 120, -1, 29 },   // no row 27-42 has it: two further
        { "Electric Guitar", 40, -1, 40 },
        { "", -1, -1, 0 },
        { "Zither of Dreams", -1, 36, 140 },
        { "Zither of Dreams", 200, 0, 0 },
        { "flute", -1, -1, 84 },
    };
    for (const TCase& c : cases)
        EXPECT_EQ (FindInstrumentByName (c.name, c.program, c.drumKey), c.row) << c.name << " " << c.program;
}

TEST_F (InstrumentListTest, SoundComponentsAndFindInstrument)
{
    // Lowered, spaces and "-" skipped, one sum per dotted component.
    const TSoundComponents id = HashSoundId ("Keyboard.Pia-no");
    EXPECT_EQ (id[0], HashSoundId ("keyboard")[0]);
    EXPECT_EQ (id[1], HashSoundId ("piano")[0]);
    EXPECT_EQ (id[2], 0);
    EXPECT_EQ (HashSoundId ("")[0], 0);
    // The id has ten components; the eighth must keep its own sum, undisturbed by the two after
    // it.
    EXPECT_EQ (HashSoundId ("a.b.c.d.e.f.g.h.i.j")[7], HashSoundId ("h")[0]);

    EXPECT_EQ (FindInstrument (HashSoundId ("keyboard.piano.grand")), 0);
    EXPECT_EQ (FindInstrument (HashSoundId ("strings.violin")), 40);
    EXPECT_EQ (FindInstrument (HashSoundId ("unpitched.drum.very low.kick drum")), 140);
    // A more precise sound than the table's finds the row of the shared start.
    EXPECT_EQ (static_cast<int> (GetInstrumentRecord (FindInstrument (HashSoundId ("strings.violin.solo"))).tableIndex), 40);
    // Unlike the lookup by name, which answers row 0 for an empty text, this one gives -1, so a
    // caller must check before using the result as a row.
    EXPECT_EQ (FindInstrument (HashSoundId ("")), -1);
    EXPECT_EQ (FindInstrument (HashSoundId ("xylo")), -1);
}

TEST_F (InstrumentListTest, RowsAndTheList)
{
    EXPECT_EQ (GetInstrumentName (196), "");
    EXPECT_EQ (GetInstrumentName (-1), "");
    EXPECT_EQ (GetInstrumentProgram (40), 40);
    // Row 139 exists but is a drum row without a program, so -1 alone does not tell it from a row
    // outside the table.
    EXPECT_EQ (GetInstrumentProgram (139), -1);
    EXPECT_EQ (GetInstrumentProgram (196), -1);
    EXPECT_EQ (GetInstrumentImageName (0), "Grand_Piano_01_png");
    EXPECT_EQ (GetInstrumentImageName (196), "");

    ASSERT_EQ (GetInstrumentCount(), 196);
    const TInstrumentRecord violin = GetInstrumentRecord (40);
    EXPECT_EQ (violin.inUse, 1);
    EXPECT_EQ (static_cast<int> (violin.tableIndex), 40);
    EXPECT_STREQ (violin.name, "Violin");
    EXPECT_STREQ (violin.soundId, "strings.violin");
    EXPECT_EQ (GetInstrumentRecord (196).inUse, 0);

    TInstrumentRecord added;
    InitInstrumentRecord (added);
    std::strcpy (added.name, "Theremin");
    // The new record goes at the end, so its index is the old count.
    EXPECT_EQ (AddInstrument (added), 196);
    EXPECT_EQ (GetInstrumentCount(), 197);
    // Copying replaces the contents instead of appending, so the added record is gone.
    CopyInstrumentTable();
    EXPECT_EQ (GetInstrumentCount(), 196);
    ResetInstrumentList();
    EXPECT_EQ (GetInstrumentCount(), 0);
}

TEST_F (InstrumentListTest, PicturePickerShowsEachPictureOnceInFamilyOrder)
{
    const std::vector<int> rows = BuildTrackImageList();
    std::set<std::string> pictures;
    int lastFamilyPosition = 0;
    // Family 4 is left out because no built-in row has it; going from family 3 to 5 is a step from
    // position 3 to 4.
    const int order[] = { 0, 1, 2, 3, 5, 6, 7, 8, 9, 10 };
    for (const int row : rows)
    {
        // The insert reports false for a picture already seen, which catches duplicates.
        EXPECT_TRUE (pictures.insert (gInstrumentTable[static_cast<std::size_t> (row)].picture).second) << row;
        const int family = gInstrumentTable[static_cast<std::size_t> (row)].family;
        const int position = static_cast<int> (std::find (std::begin (order), std::end (order), family) - std::begin (order));
        EXPECT_GE (position, lastFamilyPosition) << row;
        lastFamilyPosition = position;
    }
    EXPECT_EQ (rows.front(), 72);   // the first woodwind
    std::set<std::string> all;
    for (const auto& entry : gInstrumentTable)
        all.insert (entry.picture);
    // The picked pictures all come from the table, so equal counts prove that none was missed.
    EXPECT_EQ (pictures.size(), all.size());
}
