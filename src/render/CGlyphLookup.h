#pragma once

#include <juce_graphics/juce_graphics.h>

#include <unordered_map>
#include <vector>

// The glyph numbers of single characters in the fonts drawn lately, so that
// an artist draws one character (a note head, a stem, a dynamic letter)
// straight through the context instead of laying it out as a line of text
// at every call: the framework's text cache keys each line by its position
// too, so a page's glyphs missed it one by one. A font is known by its value
// and its typeface; the entries keep their fonts, and so their typefaces,
// alive, so a typeface made anew is never taken for an old one.
class CGlyphLookup
{
public:
    // A character's place in a font: its glyph number (-1 when the font
    // gives none), its offset from the line's start (the font's units,
    // scaled as the font draws them) and whether it is white space.
    struct TGlyph
    {
        int glyph = -1;
        float xOffset = 0.0f;
        bool whitespace = false;
    };

    // The character's glyph in the font, laid out once per font and character.
    const TGlyph& Find (const juce::Font& font, juce::juce_wchar character);

    // Forgets every font.
    void Clear();

    // How many characters have been laid out (not found among the known ones).
    int GetLayouts() const { return m_layouts; }

private:
    // The fonts known at once; the least recently used goes first.
    static constexpr std::size_t MAX_FONTS = 16;

    struct TFontGlyphs
    {
        juce::Font font;
        const juce::Typeface* typeface = nullptr;
        std::unordered_map<juce::juce_wchar, TGlyph> glyphs;
    };

    std::vector<TFontGlyphs> m_fonts;   // the most recently used first
    int m_layouts = 0;
};
