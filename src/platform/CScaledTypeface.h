#pragma once

#include <juce_graphics/juce_graphics.h>

// A typeface that draws another one's glyphs larger or smaller by a fixed
// factor at the same font height, keeping its ascent and descent.
//
// The music font stands in for one whose glyphs fill far more of the font
// height: a music font selected at three staff spaces (taken 1.3 times by the
// framework) must draw an em of four staff spaces, the five-line staff.
class CScaledTypeface : public juce::Typeface
{
public:
    // inner: the typeface drawn; scale: glyph size factor (1 draws as inner).
    CScaledTypeface (juce::Typeface::Ptr inner, float scale);

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs,
                            juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;

    // The factor the glyphs are drawn with.
    float GetScale() const { return m_scale; }

private:
    juce::Typeface::Ptr m_pInner;
    float m_scale;
};
