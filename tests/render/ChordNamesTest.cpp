/*
 * Checks chord naming in both directions: typed names are split into parts, and displayed names
 * are built from numbers. Roots and basses are pitch classes counted from 0 for C, and a mask has
 * bit n set for a note n semitones above the root. The later tests turn played pitches into such
 * masks and masks into generic names. Each case carries its own inputs, and no test here sets a
 * global.
 */
#include "render/ChordNames.h"
#include "render/ChordTables.h"

#include <gtest/gtest.h>

// Typed chord names split into root, suffix and bass; only a real bass answers true.
TEST (ChordNames, ParsesRootSuffixAndBass)
{
    // A slash starts a bass only when a note name follows it, so "6/9" stays whole in the suffix
    // while "Bb6/9/F" splits at its second slash. A slash with nothing after it is dropped, and
    // text with no root goes entirely to the suffix. Letters keep their typed case, as "h" and "e"
    // show.
    const struct
    {
        const char* m_pText;
        const char* m_pRoot;
        const char* m_pSuffix;
        const char* m_pBass;
        bool m_bBass;
    } cases[] = {
        { "C#m7/G#", "C#", "m7", "G#", true },
        { "C6/9", "C", "6/9", "", false },
        { "C/", "C", "", "", false },
        { "m7", "", "m7", "", false },
        { "Dbb", "Dbb", "", "", false },
        { "Dbbm", "Dbb", "m", "", false },
        { "Cx7", "Cx", "7", "", false },
        { "C", "C", "", "", false },
        { "C#", "C#", "", "", false },
        { "hmaj7/e", "h", "maj7", "e", true },
        { "Bb6/9/F", "Bb", "6/9", "F", true },
        { "", "", "", "", false },
    };

    for (const auto& c : cases)
    {
        // The outputs start as "x" so that a part the parser leaves unwritten fails the
        // comparison, even where an empty string is expected.
        juce::String root = "x", suffix = "x", bass = "x";
        EXPECT_EQ (ParseChordName (juce::String::fromUTF8 (c.m_pText), root, suffix, bass), c.m_bBass) << c.m_pText;
        EXPECT_EQ (root, c.m_pRoot) << c.m_pText;
        EXPECT_EQ (suffix, c.m_pSuffix) << c.m_pText;
        EXPECT_EQ (bass, c.m_pBass) << c.m_pText;
    }
}

// Roots by the note-name type: type 1 names 10 "B" and 11 "H" in both
// spellings; types 0 and 2 use the standard letters.
TEST (ChordNames, RootNamesFollowTheNoteNameType)
{
    // The flat flag matters only where the spellings differ: 10 is "Bb" or "A#" in type 0, but "B"
    // either way in type 1. Pitch class 12 gives an empty name and does not wrap to C.
    const struct
    {
        int m_pc;
        bool m_bFlat;
        int m_type;
        const char* m_pName;
    } cases[] = {
        { 10, true, 1, "B" }, { 11, true, 1, "H" }, { 10, false, 1, "B" }, { 11, false, 1, "H" },
        { 10, true, 0, "Bb" }, { 11, true, 0, "B" }, { 10, false, 0, "A#" }, { 11, false, 2, "B" },
        { 1, true, 1, "Db" }, { 1, false, 1, "C#" }, { 6, false, 2, "F#" }, { 12, false, 0, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (GetChordRootName (c.m_pc, c.m_bFlat, c.m_type), c.m_pName) << c.m_pc << " " << c.m_type;
}

// Displayed symbols in the score's spellings and settings.
TEST (ChordNames, SuffixTextUsesTheScoreSpellings)
{
    const auto style = [] (int major, int minor, int major7, int sus, int aug) {
        TChordNameStyle s;
        const int values[] = { major, minor, major7, sus, aug };
        for (int k = 0; k < 5; ++k)
            s.spellings[k] = static_cast<std::uint8_t> (values[k]);
        return s;
    };
    // With the defaults, root and bass are both C, so no slash part appears.
    const auto parts = [] (int type, std::int32_t mask = 0, int root = 0, int bass = 0) {
        TChordNameParts p;
        p.type = type;
        p.mask = mask;
        p.root = root;
        p.bass = bass;
        return p;
    };

    // The mask can decide the name over the type: type 0 with the half-diminished mask reads
    // "half-dim" here, and "m7 b5" when the flag is off.
    TChordNameStyle halfDimOn = style (0, 0, 0, 0, 0);
    halfDimOn.halfDim = true;
    // The last choice covers more than augmented chords: set to 1 it gives "+", "o" and the
    // half-diminished sign.
    TChordNameStyle symbols = style (0, 0, 0, 0, 1);
    symbols.halfDim = true;
    // The sus choice also picks the omit spelling, so 1 gives "OMIT3" for type 76, unless omitAsNo
    // turns it into "no3".
    TChordNameStyle susNo = style (0, 0, 0, 1, 0);
    susNo.susAsSus = true;
    susNo.omitAsNo = true;
    TChordNameParts slash = parts (1, 0, 9, 4);
    slash.bassFlat = true;
    // A bass equal to the root adds no slash: "D7", not "D7/D".
    TChordNameParts sameBass = parts (16, 0, 2, 2);

    const struct
    {
        TChordNameParts m_parts;
        TChordNameStyle m_style;
        const char* m_pText;
    } cases[] = {
        { parts (0), style (0, 0, 0, 0, 0), "C" },
        { parts (0), style (6, 0, 0, 0, 0), "C^" },
        { parts (51), style (0, 0, 1, 0, 0), "Cmaj7" },
        { parts (51), style (2, 0, 0, 0, 0), "Cma7" },              // "major" before a digit: the seventh's spelling
        { parts (0), style (2, 0, 0, 0, 0), "Cmaj" },               // a spelled "maj" is not spelled again
        { parts (39), style (0, 3, 5, 0, 0), "C- ^7" },             // "minor maj7": both words spelled
        { parts (0, HALF_DIMINISHED_MASK), halfDimOn, "Chalf-dim" },
        { parts (0, HALF_DIMINISHED_MASK), style (0, 0, 0, 0, 0), "Cm7 b5" },
        { parts (78), symbols, "C\xc3\x98" },
        { parts (4), symbols, "Co7" },
        { parts (2), symbols, "C+" },
        { parts (25), susNo, "C7 SUS" },
        { parts (76), susNo, "C7 b5 no3" },
        { parts (76), style (0, 0, 0, 1, 0), "C7 b5 OMIT3" },
        { slash, style (0, 0, 0, 0, 0), "Am/E" },
        { sameBass, style (0, 0, 0, 0, 0), "D7" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (GetChordSuffixText (c.m_parts, c.m_style), juce::String::fromUTF8 (c.m_pText)) << c.m_pText;
}

// Masks of played pitches over a root, with the triads made of too few pitches.
TEST (ChordNames, MaskOfPlayedPitches)
{
    EXPECT_EQ (GetChordMask (60, { 60, 64, 67 }), 0x091);
    // 72 lies 12 above the root and folds onto bit 0, giving the same mask as the triad that
    // starts on 60.
    EXPECT_EQ (GetChordMask (60, { 64, 67, 72 }), 0x091);
    EXPECT_EQ (GetChordMask (64, { 64, 67, 72 }), 0x109);
    // Two notes a minor third apart gain the fifth: bits 0, 3 and 7 make 0x089. The major second
    // below gains nothing.
    EXPECT_EQ (GetChordMask (60, { 60, 63 }), 0x089);
    EXPECT_EQ (GetChordMask (60, { 60, 62 }), 0x005);
    // A repeated root sets bit 12 (0x1000), and a root with no other pitch class is filled to a
    // major triad, 0x091.
    EXPECT_EQ (GetChordMask (62, { 62, 62 }), 0x1091);
    EXPECT_EQ (GetChordMask (60, { 60, 64, 67, 72 }), 0x1091);
    EXPECT_EQ (GetChordMask (60, {}), 0);
}

// A chord the library lacks is named generically, with a differing bass.
TEST (ChordNames, GenericNameOfAnUnknownChord)
{
    EXPECT_EQ (GetGenericChordName (0, 0, 0xAD1, 0), "Cm9(add13)");
    EXPECT_EQ (GetGenericChordName (1, 1, 0x091, 0), "C#?");
    EXPECT_EQ (GetGenericChordName (0, 7, 0xAD1, 0), "Cm9(add13)/G");
    // The last argument is the note-name type, applied to root and bass alike: in type 1, 11 is
    // "H" and 10 is "B".
    EXPECT_EQ (GetGenericChordName (11, 10, 0x3, 1), "H?/B");
}
