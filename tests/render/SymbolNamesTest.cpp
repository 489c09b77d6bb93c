// The names of mark codes: the order of the tests, the two joined names
// told apart, and the codes and indexes without a name.

#include "render/SymbolNames.h"
#include "render/UiNameTables.h"

#include <gtest/gtest.h>

// Techniques, the playing marks, the articulation list or palette, the jazz
// list; every other code answers false and leaves the text alone.
TEST (SymbolNamesTest, NamesByCode)
{
    const struct
    {
        int code;
        bool fromList;
        const char* name;
    } cases[] = {
        { 1000, true, "marcato" }, { 1003, true, "pizz" },  { 1005, false, "slur" },
        { 63, true, "pizz" },      { 62, true, "arco" },    { 61, false, "legato" },
        { 0, true, "Accent" },     { 15, true, "Arpeggio" }, { 23, true, "Fermata" },
        { 24, true, "Lift" },      { 35, false, "Wow Wow, Shake, Growl, Lip Trill, or Wide Lip trill" },
    };
    for (const auto& c : cases)
    {
        juce::String name;
        EXPECT_TRUE (GetSymbolName (c.code, name, c.fromList)) << c.code;
        EXPECT_EQ (name, c.name) << c.code;
    }

    juce::String palette;
    ASSERT_TRUE (GetSymbolName (15, palette, false));
    EXPECT_EQ (palette, GetPaletteItemName (0x5300 + 15));
    EXPECT_EQ (palette, "Snap Pizzicato");

    for (int code : { 36, 60, 64, 90, 200, 250, 999, 1006, 2000, -1 })
    {
        juce::String name ("kept");
        EXPECT_FALSE (GetSymbolName (code, name, true)) << code;
        EXPECT_EQ (name, "kept") << code;
    }
}

// "Arrow Down" and "Snap Pizzicato" are entries 35 and 36; index 33 is the
// empty entry; indexes past either list give an empty name.
TEST (SymbolNamesTest, ListEntries)
{
    EXPECT_EQ (GetArticulationName (34), "Arrow Up");
    EXPECT_EQ (GetArticulationName (35), "Arrow Down");
    EXPECT_EQ (GetArticulationName (36), "Snap Pizzicato");
    EXPECT_TRUE (GetArticulationName (33).isEmpty());
    EXPECT_TRUE (GetArticulationName (37).isEmpty());
    EXPECT_TRUE (GetArticulationName (-1).isEmpty());
    EXPECT_EQ (GetJazzMarkName (0), "Lift");
    EXPECT_EQ (GetJazzMarkName (10), "Plop");
    EXPECT_TRUE (GetJazzMarkName (12).isEmpty());
    EXPECT_TRUE (GetJazzMarkName (-1).isEmpty());
}
