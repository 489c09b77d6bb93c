// The old symbol font's characters as music-font code points.

#include "render/OldFontGlyphs.h"

#include <gtest/gtest.h>

// Accidentals, the digit run, the runs of rests and tremolos, the control
// characters kept as they are, the gaps without a glyph, and reads past
// the table.
TEST (OldFontGlyphsTest, CharactersMapToCodePoints)
{
    EXPECT_EQ (gOldFontGlyphs[33], 0xE262u);
    for (int c = 48; c <= 57; ++c)
        EXPECT_EQ (GetOldFontGlyph (c), 0xE080 + (c - 48)) << c;
    for (int c = 96; c <= 104; ++c)
        EXPECT_EQ (GetOldFontGlyph (c), 0xE4E2 + (c - 96)) << c;
    for (int c = 168; c <= 171; ++c)
        EXPECT_EQ (GetOldFontGlyph (c), 0xE220 + (c - 168)) << c;
    for (int c : { 0, 13, 32 })
        EXPECT_EQ (GetOldFontGlyph (c), c);
    for (int c = 43; c <= 47; ++c)
        EXPECT_EQ (GetOldFontGlyph (c), 0) << c;
    EXPECT_EQ (GetOldFontGlyph (128), 0xE050);
    EXPECT_EQ (GetOldFontGlyph (255), 0xE095);
    EXPECT_EQ (GetOldFontGlyph (256), 0);
    EXPECT_EQ (GetOldFontGlyph (0xE262), 0);
    EXPECT_EQ (GetOldFontGlyph (-1), 0);
}
