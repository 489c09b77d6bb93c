#pragma once

#include "render/TFontInfo.h"
#include "ui/controls/CButton.h"

// A glyph button: a panel box with one character of the music font, in its
// on colour while held or toggled, else in its off colour under a highlight
// line; an optional drop-down marker.
class CFontCharBtn : public CButton
{
public:
    // Keeps the press position, then as a button.
    void mouseDown (const juce::MouseEvent& event) override;

    // Face, glyph, marker.
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    // The character fitted into the bounds moved down by the glyph offset.
    virtual void DrawGlyph (juce::Graphics& g, bool isMouseOver, bool isButtonDown);

    // The music font record at size 16.
    virtual TFontInfo GetGlyphFont() const;

    int m_charCode = 0;
    bool m_bMarker = false;
    juce::uint32 m_offColour = 0xffe0e0e0;
    juce::uint32 m_onColour = 0xffffffff;
};
