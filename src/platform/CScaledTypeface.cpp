#include "platform/CScaledTypeface.h"

// Wraps a typeface under its own name and style.
CScaledTypeface::CScaledTypeface (juce::Typeface::Ptr inner, float scale)
    : juce::Typeface (inner->getName(), inner->getStyle()),
      m_pInner (std::move (inner)),
      m_scale (scale)
{
}

// Keeps the inner typeface's ascent, so text boxes place the baseline as before.
float CScaledTypeface::getAscent() const
{
    return m_pInner->getAscent();
}

// Keeps the inner typeface's descent.
float CScaledTypeface::getDescent() const
{
    return m_pInner->getDescent();
}

// Converts heights to points by the glyph size, not the line height.
float CScaledTypeface::getHeightToPointsFactor() const
{
    return m_pInner->getHeightToPointsFactor() * m_scale;
}

// Measures a string at the scaled glyph size.
float CScaledTypeface::getStringWidth (const juce::String& text)
{
    return m_pInner->getStringWidth (text) * m_scale;
}

// Lays out a string at the scaled glyph size.
void CScaledTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs,
                                         juce::Array<float>& xOffsets)
{
    m_pInner->getGlyphPositions (text, glyphs, xOffsets);

    for (auto& x : xOffsets)
        x *= m_scale;
}

// Gives a glyph's outline scaled about its origin on the baseline.
bool CScaledTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    if (! m_pInner->getOutlineForGlyph (glyphNumber, path))
        return false;

    path.applyTransform (juce::AffineTransform::scale (m_scale));
    return true;
}
