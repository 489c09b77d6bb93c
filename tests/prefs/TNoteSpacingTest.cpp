/*
 * Checks the note width table through its presets, its lookup and its XML form. Expected widths
 * are written out as literals, so a change in the arithmetic or the rounding shows as a failed
 * cell. Rows run from the longest duration to the shortest, with normal, dotted and triplet in the
 * first three columns; the fourth column is checked separately because the comparison helper
 * leaves it out.
 */
#include "prefs/TNoteSpacing.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace
{
    using TTriple = std::array<int, 3>;

    // Normal, dotted and triplet widths of a duration.
    TTriple Widths (const TNoteSpacing& s, int d)
    {
        return { s.m_widths[d][0], s.m_widths[d][1], s.m_widths[d][2] };
    }
}

// The three presets at factor 1.0, single-precision digits included.
TEST (TNoteSpacing, PresetTables)
{
    // Indexed by preset, then duration. The dotted and triplet cells are not always the normal one
    // plus 40 or minus 10: 1482 goes with 1521 and 1471, and 800 with 839.
    const TTriple expected[3][8] = {
        { { 1056, 1096, 1046 }, { 818, 858, 808 }, { 594, 634, 584 }, { 350, 390, 340 },
          { 253, 293, 243 }, { 194, 234, 184 }, { 141, 181, 131 }, { 130, 170, 120 } },
        { { 1482, 1521, 1471 }, { 916, 955, 905 }, { 566, 606, 556 }, { 350, 390, 340 },
          { 216, 256, 206 }, { 134, 174, 124 }, { 120, 150, 120 }, { 120, 150, 120 } },
        { { 3200, 3240, 3190 }, { 1600, 1640, 1590 }, { 800, 839, 790 }, { 400, 440, 390 },
          { 200, 240, 190 }, { 120, 150, 120 }, { 120, 150, 120 }, { 120, 150, 120 } },
    };
    for (int preset = 0; preset < 3; ++preset)
    {
        TNoteSpacing s;
        SetNoteSpacingPreset (s, 1.0f, preset);
        for (int d = 0; d < 8; ++d)
        {
            EXPECT_EQ (Widths (s, d), expected[preset][d]) << "preset " << preset << " duration " << d;
            EXPECT_EQ (s.m_widths[d][3], 0);
        }
    }

    TNoteSpacing seven;
    TNoteSpacing two;
    // An index past the last preset gives the same table as preset 2.
    SetNoteSpacingPreset (seven, 1.0f, 7);
    SetNoteSpacingPreset (two, 1.0f, 2);
    EXPECT_EQ (std::memcmp (&seven, &two, sizeof (TNoteSpacing)), 0);
}

// The floor of 120 applies to each variant alone; grace values are kept;
// a new table is preset 0 with 50 around grace notes.
TEST (TNoteSpacing, FactorFloorAndDefaults)
{
    TNoteSpacing s;
    EXPECT_EQ (Widths (s, 3), (TTriple { 350, 390, 340 }));
    EXPECT_EQ (s.m_graceSpaceAround, 50);
    EXPECT_EQ (s.m_graceSpaceAfter, 0);

    s.m_graceSpaceAround = 33;
    s.m_graceSpaceAfter = 44;
    SetNoteSpacingPreset (s, 0.7f, 1);
    // The normal width 134 scales to about 93.8 and is raised to 120; dotted adds 40 after
    // scaling, giving 133.8, cut to 133.
    EXPECT_EQ (Widths (s, 5), (TTriple { 120, 133, 120 }));
    EXPECT_EQ (Widths (s, 6), (TTriple { 120, 120, 120 }));
    EXPECT_EQ (Widths (s, 7), (TTriple { 120, 120, 120 }));
    EXPECT_EQ (s.m_graceSpaceAround, 33);
    EXPECT_EQ (s.m_graceSpaceAfter, 44);

    // Durations outside 0 to 7 are clamped to the nearest row, and dotted wins when both flags are
    // set.
    EXPECT_EQ (s.GetWidth (-4, false, false), s.m_widths[0][0]);
    EXPECT_EQ (s.GetWidth (12, true, true), s.m_widths[7][1]);
    EXPECT_EQ (s.GetWidth (3, false, true), s.m_widths[3][2]);
}

// 26 attributes written and read back; names are exact; one attribute
// changes one word; the fourth word is never touched.
TEST (TNoteSpacing, XmlRoundTrip)
{
    TNoteSpacing source;
    // Every cell gets a different value, so two swapped attributes cannot pass.
    for (int d = 0; d < 8; ++d)
        for (int c = 0; c < 4; ++c)
            source.m_widths[d][c] = static_cast<std::int16_t> (d * 100 + c);
    source.m_graceSpaceAround = 71;
    source.m_graceSpaceAfter = 72;

    juce::XmlElement e ("NoteSpacing");
    WriteNoteSpacing (source, e);
    ASSERT_EQ (e.getNumAttributes(), 26);
    EXPECT_EQ (e.getAttributeName (0), "BreveNormal");
    // Three names per duration: row 3, column 1 is attribute 3 * 3 + 1 = 10.
    EXPECT_EQ (e.getAttributeName (10), "QuarterDotted");
    EXPECT_EQ (e.getAttributeName (23), "SixtyFourthTriplet");
    EXPECT_EQ (e.getAttributeName (25), "graceSpaceAfter");

    TNoteSpacing target;
    // The source holds 3, 103 and so on here, so a reader that copied this column would overwrite
    // the -9.
    for (auto& row : target.m_widths)
        row[3] = -9;
    ReadNoteSpacing (target, e);
    for (int d = 0; d < 8; ++d)
    {
        EXPECT_EQ (Widths (target, d), Widths (source, d));
        EXPECT_EQ (target.m_widths[d][3], -9);
    }
    EXPECT_EQ (target.m_graceSpaceAround, 71);
    EXPECT_EQ (target.m_graceSpaceAfter, 72);

    TNoteSpacing one;
    juce::XmlElement single ("NoteSpacing");
    single.setAttribute ("QuarterDotted", 999);
    // The lower-case q matches no attribute, so the normal width stays 350.
    single.setAttribute ("quarterNormal", 5);
    ReadNoteSpacing (one, single);
    EXPECT_EQ (Widths (one, 3), (TTriple { 350, 999, 340 }));
}
