// The music and playback name tables: the rules that read them (note-spacing
// names, the reverb preset of a room size, the note-name test, pitch
// spellings) and the indexes readers rely on.

#include "render/MusicNameTables.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

// Value name then modifier; an index outside either table gives nothing.
TEST (MusicNameTablesTest, NoteSpacingNames)
{
    EXPECT_EQ (GetNoteSpacingName (3, 1), "QuarterDotted");
    EXPECT_EQ (GetNoteSpacingName (0, 0), "BreveNormal");
    EXPECT_EQ (GetNoteSpacingName (7, 2), "SixtyFourthTriplet");
    for (const auto& [value, modifier] : { std::pair { 8, 0 }, { -1, 0 }, { 0, 3 }, { 0, -1 } })
        EXPECT_TRUE (GetNoteSpacingName (value, modifier).isEmpty()) << value << " " << modifier;
}

// int((size + 0.01) x 10): 0.349 is "Small Chamber", 1.0 "Cathedral";
// sizes outside 0-1 name the nearest end.
TEST (MusicNameTablesTest, ReverbPresetOfRoomSize)
{
    const struct
    {
        double size;
        int index;
        const char* name;
    } cases[] = {
        { 0.349, 3, "Small Chamber" }, { 1.0, 10, "Cathedral" }, { 0.0, 0, "Small Room" },
        { 0.3, 3, "Small Chamber" },   { 0.25, 2, "Large Room" }, { 0.9, 9, "Concert Hall" },
        { 5.0, 10, "Cathedral" },      { -3.0, 0, "Small Room" },
    };
    for (const auto& c : cases)
    {
        const int index = GetReverbPresetIndex (c.size);
        EXPECT_EQ (index, c.index) << c.size;
        EXPECT_STREQ (gReverbPresetNames[static_cast<std::size_t> (index)], c.name) << c.size;
    }
    EXPECT_EQ (GetReverbPresetIndex (std::numeric_limits<double>::quiet_NaN()), 0);
}

// 29 tunings, 0-28; 29 and -1 are none.
TEST (MusicNameTablesTest, Tunings)
{
    ASSERT_NE (GetTuning (28), nullptr);
    EXPECT_STREQ (GetTuning (28)->name, "Ukulele G Tuning");
    EXPECT_EQ (GetTuning (28)->strings, 4);
    EXPECT_STREQ (GetTuning (14)->name, "Dulcimer DAA (Unison A's)");
    EXPECT_EQ (GetTuning (17)->strings, 7);
    EXPECT_EQ (GetTuning (29), nullptr);
    EXPECT_EQ (GetTuning (-1), nullptr);
}

// A track's strings name the first row with the same count and pitches;
// rows sharing pitches answer the first of them; the count must agree too.
TEST (MusicNameTablesTest, TuningFoundByItsPitches)
{
    const struct
    {
        int strings;
        std::uint8_t pitches[8];
        int index;
    } cases[] = {
        { 6, { 76, 71, 67, 62, 57, 52 }, TUNING_GUITAR },
        { 6, { 76, 71, 67, 62, 57, 50 }, 18 },
        { 5, { 76, 71, 67, 62, 57 }, 4 },
        { 4, { 55, 50, 45, 40 }, TUNING_BASS_4 },
        { 7, { 84, 72, 67, 48, 55, 60, 65 }, 26 },
        { 5, { 76, 71, 67, 62, 52 }, -1 },
        { 4, { 76, 71, 67, 62, 57, 52 }, -1 },
        { 0, {}, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (FindTuningIndex (c.strings, c.pitches), c.index) << c.strings << " strings from " << int (c.pitches[0]);
    for (int i = 0; i < NUM_TUNINGS; ++i)
        EXPECT_GE (FindTuningIndex (GetTuning (i)->strings, GetTuning (i)->pitches), 0) << GetTuning (i)->name;
}

// A flat or sharp note name counts when it ends the text or a space
// follows; a letter after it does not, unless another name qualifies.
TEST (MusicNameTablesTest, NoteNameWithAccidental)
{
    const struct
    {
        const char* text;
        bool holds;
    } cases[] = {
        { "Bb Clarinet", true },   { "Clarinet in Bb", true }, { "Bbm", false },
        { "Bbm in Eb", true },     { "Horn in F#", true },     { "F# Horn", true },
        { "F#m Pad", false },      { "Flute", false },         { "", false },
        { "Bb7", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (HasNoteNameWithAccidental (c.text), c.holds) << c.text;
}

// Spelling k of pitch class p at 3p + k; the black keys' spellings 0 and 2
// coincide; outside the ranges nothing.
TEST (MusicNameTablesTest, PitchSpellings)
{
    EXPECT_EQ (GetPitchSpelling (1, 2), "C#");
    EXPECT_EQ (GetPitchSpelling (1, 1), "Db");
    EXPECT_EQ (GetPitchSpelling (0, 1), "B#");
    EXPECT_EQ (GetPitchSpelling (11, 2), "Ax");
    for (int p : { 1, 3, 6, 8, 10 })
        EXPECT_STREQ (gPitchSpellings[static_cast<std::size_t> (3 * p)], gPitchSpellings[static_cast<std::size_t> (3 * p + 2)]) << p;
    EXPECT_TRUE (GetPitchSpelling (12, 0).isEmpty());
    EXPECT_TRUE (GetPitchSpelling (0, 3).isEmpty());
    EXPECT_TRUE (GetPitchSpelling (-1, 0).isEmpty());
}

// The MusicXML clefs by clef code: 9 is G on line 2 an octave down, 0 has
// no octave change, 13 is written as listed.
TEST (MusicNameTablesTest, XmlClefs)
{
    EXPECT_STREQ (gXmlClefs[9].sign, "G");
    EXPECT_EQ (gXmlClefs[9].line, 2);
    EXPECT_EQ (gXmlClefs[9].octaveChange, -1);
    EXPECT_STREQ (gXmlClefs[0].sign, "G");
    EXPECT_EQ (gXmlClefs[0].octaveChange, 0);
    EXPECT_EQ (gXmlClefs[8].octaveChange, 1);
    EXPECT_STREQ (gXmlClefs[11].sign, "percussion");
    EXPECT_STREQ (gXmlClefs[13].sign, "Tab");
}

// The indexes other tables and files rely on.
TEST (MusicNameTablesTest, IndexedNames)
{
    EXPECT_STREQ (gTechniqueNames[3], "pizz");
    EXPECT_STREQ (gFontRoleNames[2], "RehearsalText");
    EXPECT_STREQ (gFontRoleNames[16], "GuitarFret");
    EXPECT_STREQ (gPrefDynamicNames[13], "sffz");
    for (std::size_t i = 0; i < gPrefDynamicNames.size(); ++i)
        EXPECT_STREQ (gXmlDynamicNames[i], gPrefDynamicNames[i]) << i;
    EXPECT_STREQ (gXmlNoteTypes[0], "breve");
    EXPECT_STREQ (gXmlNoteTypes[5], "16th");
    EXPECT_STREQ (gXmlStepNames[6], "B");
}
