#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// A text typeface that draws the characters its own font file lacks with a
// second typeface (the music font, which the program always carries), so
// that a "B♭ Trumpet" in a text font without the flat shows the flat rather
// than the font's empty box for a missing glyph.
//
// Text is laid out in runs: each run of characters the first typeface maps
// is laid out by it, each run of characters only the second maps by that
// one. A character neither maps stays with the first. Glyph numbers of the
// second typeface carry FALLBACK_GLYPH.
class CFallbackTypeface : public juce::Typeface
{
public:
    static constexpr int FALLBACK_GLYPH = 0x40000000;

    // primaryCodes and fallbackCodes: the character codes each typeface's
    // file maps, sorted.
    CFallbackTypeface (juce::Typeface::Ptr primary, std::vector<int> primaryCodes, juce::Typeface::Ptr fallback,
                       std::vector<int> fallbackCodes);

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override;

    // Whether a character is drawn with the second typeface.
    bool UsesFallback (juce::juce_wchar character) const;

private:
    juce::Typeface::Ptr m_pPrimary;
    std::vector<int> m_primaryCodes;
    juce::Typeface::Ptr m_pFallback;
    std::vector<int> m_fallbackCodes;
};
