// Text drawn in a font without a character (a flat in a part name such as
// "B♭ Trumpet") draws that character from the music font the program
// carries, never the text font's empty box. The text font is made to lack
// the flat here, so the test holds whatever fonts the machine has.

#include "platform/CFallbackTypeface.h"
#include "platform/CInstalledFonts.h"
#include "support/CFontTestSetup.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    constexpr juce::juce_wchar FLAT = 0x266D;

    // The bounds of a laid-out glyph's outline at a font height of one.
    juce::Rectangle<float> OutlineBounds (juce::Typeface& typeface, int glyph)
    {
        juce::Path path;
        typeface.getOutlineForGlyph (glyph, path);
        return path.getBounds();
    }
}

TEST (CFallbackTypefaceTest, ACharacterTheTextFontLacksIsDrawnFromTheMusicFont)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    const juce::Font text (CInstalledFonts::MapTypefaceName ("Arial"), 12.0f, juce::Font::plain);
    const juce::Font music ("Bravura", 12.0f, juce::Font::plain);
    juce::Typeface::Ptr plain = juce::Font::getDefaultTypefaceForFont (text);
    juce::Typeface::Ptr musicFace = CInstalledFonts::FindTypeface (music);
    std::vector<int> textCodes = CInstalledFonts::MappedCharacters (text, 0xFFFF);
    textCodes.erase (std::remove (textCodes.begin(), textCodes.end(), static_cast<int> (FLAT)), textCodes.end());
    const std::vector<int> musicCodes = CInstalledFonts::MappedCharacters (music, 0xFFFF);
    ASSERT_TRUE (std::binary_search (musicCodes.begin(), musicCodes.end(), static_cast<int> (FLAT)));

    CFallbackTypeface both (plain, textCodes, musicFace, musicCodes);
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    const juce::String name = juce::String ("B") + juce::String::charToString (FLAT) + " Trumpet";
    both.getGlyphPositions (name, glyphs, offsets);
    ASSERT_EQ (glyphs.size(), name.length());

    // The flat comes from the music font, drawn as its own flat; the letters
    // from the text font, where the text font alone puts them.
    EXPECT_NE (glyphs[1] & CFallbackTypeface::FALLBACK_GLYPH, 0);
    juce::Array<int> musicGlyphs;
    juce::Array<float> musicOffsets;
    musicFace->getGlyphPositions (juce::String::charToString (FLAT), musicGlyphs, musicOffsets);
    const auto flat = OutlineBounds (both, glyphs[1]);
    EXPECT_FALSE (flat.isEmpty());
    EXPECT_EQ (flat, OutlineBounds (*musicFace, musicGlyphs[0]));
    juce::Array<int> plainGlyphs;
    juce::Array<float> plainOffsets;
    plain->getGlyphPositions (" Trumpet", plainGlyphs, plainOffsets);
    for (int i = 2; i < glyphs.size(); ++i)
    {
        EXPECT_EQ (glyphs[i], plainGlyphs[i - 2]);
        EXPECT_FLOAT_EQ (offsets[i + 1] - offsets[2], plainOffsets[i - 1]);
    }
    EXPECT_FLOAT_EQ (offsets[2] - offsets[1], musicOffsets[1]) << "the letters after the flat start at its advance";
    EXPECT_FLOAT_EQ (both.getStringWidth (name), offsets.getLast());
    EXPECT_EQ (both.getAscent(), plain->getAscent());
}

// Through the font layer: every text font the program asks for draws a
// flat with a real glyph: its own when it has one, else the music font's.
TEST (CFallbackTypefaceTest, EveryTextFontDrawsTheFlatOfAPartName)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    juce::Typeface::Ptr musicFace = CInstalledFonts::FindTypeface (juce::Font ("Bravura", 12.0f, juce::Font::plain));
    juce::Array<int> musicGlyphs;
    juce::Array<float> musicOffsets;
    musicFace->getGlyphPositions (juce::String::charToString (FLAT), musicGlyphs, musicOffsets);
    for (const char* name : { "Arial", "Times New Roman", "No Such Typeface 123" })
    {
        for (const int style : { static_cast<int> (juce::Font::plain), juce::Font::bold | juce::Font::italic })
        {
            SCOPED_TRACE (juce::String (name) + " " + juce::String (style));
            const juce::Font font (name, 12.0f, style);
            juce::Typeface::Ptr typeface = CInstalledFonts::FindTypeface (font);
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            typeface->getGlyphPositions (juce::String ("B") + juce::String::charToString (FLAT), glyphs, offsets);
            ASSERT_EQ (glyphs.size(), 2);
            const auto codes = CInstalledFonts::MappedCharacters (font, 0xFFFF);
            if (! std::binary_search (codes.begin(), codes.end(), static_cast<int> (FLAT)))
            {
                EXPECT_EQ (OutlineBounds (*typeface, glyphs[1]), OutlineBounds (*musicFace, musicGlyphs[0]));
            }
            EXPECT_FALSE (OutlineBounds (*typeface, glyphs[1]).isEmpty());
        }
    }
}
