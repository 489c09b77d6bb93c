#pragma once

#include "ui/controls/CPane.h"

#include <cstdint>

// The articulation dialog's preview: the mark of one symbol code, white on
// the theme's selection colour in a sunken frame. By code: 100-115 the
// guitar-technique glyphs; 116 and up the guitar tool box's icon of cell
// code - 100, tinted white (a code past the box's cells draws no mark);
// 70-99 the jazz rows of the mark metrics, 82 in the jazz box's current
// wave style; below 70 the mark's glyph, code 31 twice one above the other.
// A code without a metric row draws no mark.
class CMarkPane : public CPane
{
public:
    // The music font's size in the preview.
    static constexpr float GLYPH_SIZE = 24.0f;
    // The square the guitar box's icons are scaled into.
    static constexpr int ICON_SIZE = 16;
    static constexpr int FIRST_GUITAR_TECHNIQUE = 100;
    static constexpr int FIRST_GUITAR_ICON = 116;
    static constexpr int FIRST_JAZZ = 70;
    static constexpr int JAZZ_STYLES_CODE = 82;
    static constexpr int DOUBLED_CODE = 31;

    // The code the pane shows, and a repaint.
    void SetCode (int code);
    int GetCode() const { return m_code; }

    // See the class comment.
    void paint (juce::Graphics& g) override;

    // The jazz glyph of code 82 for a wave style 0-6 (others: style 6).
    static std::uint16_t JazzStyleGlyph (int style);

private:
    // The mark's glyph through the program's artist, centred, on a baseline.
    void DrawCentredGlyph (juce::Graphics& g, std::uint16_t glyph, float baseline);
    // The guitar box's icon of a cell in the 16 x 16 square at (x, y).
    void DrawGuitarIcon (juce::Graphics& g, int cell, int x, int y);

    // The articulation dialog's symbol code until that dialog holds it.
    int m_code = 0;
};
