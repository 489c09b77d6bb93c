#include "platform/CFallbackTypeface.h"

#include <algorithm>

// Wraps the first typeface under its own name and style.
CFallbackTypeface::CFallbackTypeface (juce::Typeface::Ptr primary, std::vector<int> primaryCodes, juce::Typeface::Ptr fallback,
                                      std::vector<int> fallbackCodes)
    : juce::Typeface (primary->getName(), primary->getStyle()),
      m_pPrimary (std::move (primary)),
      m_primaryCodes (std::move (primaryCodes)),
      m_pFallback (std::move (fallback)),
      m_fallbackCodes (std::move (fallbackCodes))
{
}

// Lines are set by the text font's measures.
float CFallbackTypeface::getAscent() const
{
    return m_pPrimary->getAscent();
}

// The text font's descent.
float CFallbackTypeface::getDescent() const
{
    return m_pPrimary->getDescent();
}

// The text font's point factor.
float CFallbackTypeface::getHeightToPointsFactor() const
{
    return m_pPrimary->getHeightToPointsFactor();
}

// The advance of the laid-out runs.
float CFallbackTypeface::getStringWidth (const juce::String& text)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    getGlyphPositions (text, glyphs, offsets);
    return offsets.isEmpty() ? 0.0f : offsets.getLast();
}

// A character goes to the second typeface only when the first lacks it and
// the second has it.
bool CFallbackTypeface::UsesFallback (juce::juce_wchar character) const
{
    const int code = static_cast<int> (character);
    return ! std::binary_search (m_primaryCodes.begin(), m_primaryCodes.end(), code)
           && std::binary_search (m_fallbackCodes.begin(), m_fallbackCodes.end(), code);
}

// Each run laid out by its own typeface, the runs put end to end.
void CFallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    xOffsets.add (0.0f);
    float x = 0.0f;
    auto chars = text.getCharPointer();
    while (! chars.isEmpty())
    {
        const bool fallback = UsesFallback (*chars);
        juce::String run;
        while (! chars.isEmpty() && UsesFallback (*chars) == fallback)
            run += chars.getAndAdvance();
        juce::Array<int> runGlyphs;
        juce::Array<float> runOffsets;
        (fallback ? m_pFallback : m_pPrimary)->getGlyphPositions (run, runGlyphs, runOffsets);
        for (int i = 0; i < runGlyphs.size(); ++i)
        {
            glyphs.add (fallback ? (runGlyphs[i] | FALLBACK_GLYPH) : runGlyphs[i]);
            xOffsets.add (x + runOffsets[i + 1]);
        }
        x += runOffsets.isEmpty() ? 0.0f : runOffsets.getLast();
    }
}

// The glyph of the typeface that laid it out.
bool CFallbackTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    if ((glyphNumber & FALLBACK_GLYPH) != 0)
        return m_pFallback->getOutlineForGlyph (glyphNumber & ~FALLBACK_GLYPH, path);
    return m_pPrimary->getOutlineForGlyph (glyphNumber, path);
}

// The edge table of the typeface that laid the glyph out.
juce::EdgeTable* CFallbackTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight)
{
    if ((glyphNumber & FALLBACK_GLYPH) != 0)
        return m_pFallback->getEdgeTableForGlyph (glyphNumber & ~FALLBACK_GLYPH, transform, fontHeight);
    return m_pPrimary->getEdgeTableForGlyph (glyphNumber, transform, fontHeight);
}
