// The tuning presets read from the program's one tuning table.

#include "model/items/CTrack.h"
#include "ui/panels/TuningPresets.h"

#include <gtest/gtest.h>

// 29 presets and an empty thirtieth slot; names and strings of a few rows.
TEST (TuningPresetsTest, NamesStringsAndTheEmptySlot)
{
    EXPECT_EQ (GetTuningCount(), 29);
    struct TCase { int index; const char* name; int strings; };
    for (const TCase c : { TCase { 0, "Banjo 4 String", 4 }, TCase { 18, "Guitar Drop D", 6 },
                           TCase { 26, "Sitar", 7 }, TCase { 28, "Ukulele G Tuning", 4 }, TCase { 29, "", 0 },
                           TCase { -1, "", 0 }, TCase { 30, "", 0 } })
    {
        EXPECT_EQ (GetTuningName (c.index), c.name) << c.index;
        EXPECT_EQ (GetTuningStrings (c.index), c.strings) << c.index;
    }
}

// Only the preset's strings are written.
TEST (TuningPresetsTest, PitchesLeaveTheOtherStrings)
{
    std::uint8_t pitches[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    GetTuningPitches (pitches, 27);
    const std::uint8_t expected[8] = { 69, 64, 60, 67, 5, 6, 7, 8 };
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ (pitches[s], expected[s]) << s;
}

// The first preset with the track's strings; none for other pitches.
TEST (TuningPresetsTest, FindPresetOfATrack)
{
    CTrack track;
    track.m_numStrings = 5;
    const std::uint8_t banjo[] = { 76, 71, 67, 62, 57 };
    std::copy (std::begin (banjo), std::end (banjo), track.m_tunings);
    EXPECT_EQ (FindTuningPreset (track), 4) << "the first of three presets with the same pitches";
    track.m_tunings[4] = 58;
    EXPECT_EQ (FindTuningPreset (track), -1);
}
