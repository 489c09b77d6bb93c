#include "render/CGlyphLookup.h"

#include <utility>

// The font's entry (moved to the front, made when new), then the character's.
const CGlyphLookup::TGlyph& CGlyphLookup::Find (const juce::Font& font, juce::juce_wchar character)
{
    const juce::Typeface* typeface = font.getTypefacePtr().get();
    std::size_t index = 0;
    while (index < m_fonts.size() && ! (m_fonts[index].typeface == typeface && m_fonts[index].font == font))
        ++index;
    if (index == m_fonts.size())
    {
        if (m_fonts.size() == MAX_FONTS)
            m_fonts.pop_back();
        m_fonts.insert (m_fonts.begin(), TFontGlyphs { font, typeface, {} });
        index = 0;
    }
    else if (index > 0)
    {
        std::swap (m_fonts[index], m_fonts[0]);
        index = 0;
    }

    auto& glyphs = m_fonts[index].glyphs;
    if (const auto found = glyphs.find (character); found != glyphs.end())
        return found->second;

    // Laid out as the framework lays out a line of one character.
    ++m_layouts;
    juce::Array<int> numbers;
    juce::Array<float> offsets;
    const juce::String text = juce::String::charToString (character);
    m_fonts[index].font.getGlyphPositions (text, numbers, offsets);
    TGlyph glyph;
    if (! numbers.isEmpty())
    {
        glyph.glyph = numbers.getUnchecked (0);
        glyph.xOffset = offsets.getUnchecked (0);
    }
    // The framework's white space, and its non-breaking spaces.
    glyph.whitespace = juce::CharacterFunctions::isWhitespace (character) || character == 0x00a0 || character == 0x2007
                       || character == 0x202f || character == 0x2060;
    return glyphs.emplace (character, glyph).first->second;
}

// No font known.
void CGlyphLookup::Clear()
{
    m_fonts.clear();
}
