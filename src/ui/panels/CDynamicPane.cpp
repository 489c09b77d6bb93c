/*
 * Writes the dynamic glyphs on top of a section pane. GlyphX and GlyphBaseline both start from
 * FieldBounds, so moving a field there moves its glyph too.
 */
#include "ui/panels/CDynamicPane.h"

#include "render/FontTable.h"
#include "ui/controls/CChooseDynamic.h"

#include <cmath>

namespace
{
    constexpr int DYNAMIC_PANE_CELL = 34;
    constexpr int DYNAMIC_PANE_FIELD_WIDTH = 30;
    constexpr int DYNAMIC_PANE_FIELD_HEIGHT = 19;
    constexpr int DYNAMIC_PANE_BASELINE_ABOVE = 10;
    const juce::Colour DYNAMIC_PANE_SILVER (0xffc0c0c0);
}

// Rows of eight, 33 apart.
juce::Rectangle<int> CDynamicPane::FieldBounds (int index)
{
    // Index 11, for example, is column 3 of the second row: x 10 + 33 * 3 = 109, y 100.
    return { FIRST_FIELD_X + FIELD_STEP * (index % PER_ROW), index < PER_ROW ? FIRST_ROW_Y : SECOND_ROW_Y,
             DYNAMIC_PANE_FIELD_WIDTH, DYNAMIC_PANE_FIELD_HEIGHT };
}

// (34 - width) / 2 right of the field's left edge.
int CDynamicPane::GlyphX (int index, int glyphWidth)
{
    // The cell is 4 wider than the field: a glyph 20 wide starts 7 right of the field's edge, one
    // 40 wide 3 left of it.
    return FieldBounds (index).getX() + (DYNAMIC_PANE_CELL - glyphWidth) / 2;
}

// Ten above the row's fields.
int CDynamicPane::GlyphBaseline (int index)
{
    return FieldBounds (index).getY() - DYNAMIC_PANE_BASELINE_ABOVE;
}

// The music font at 16 points, the glyphs of the dynamic chooser.
void CDynamicPane::paint (juce::Graphics& g)
{
    // The section is painted first so that the glyphs end up above it.
    CSectionPane::paint (g);
    TFontInfo info = gMusicFont;
    info.m_size = GLYPH_SIZE;
    const juce::Font music = MakeFont (info);
    g.setFont (music);
    g.setColour (DYNAMIC_PANE_SILVER);
    for (int i = 0; i < NUM_DYNAMICS; ++i)
    {
        const juce::String glyph = juce::String::charToString (CChooseDynamic::GLYPHS[static_cast<std::size_t> (i)]);
        const int width = static_cast<int> (std::lround (music.getStringWidthFloat (glyph)));
        g.drawSingleLineText (glyph, GlyphX (i, width), GlyphBaseline (i));
    }
}
