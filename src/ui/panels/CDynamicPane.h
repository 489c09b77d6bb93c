#pragma once

#include "ui/controls/CSectionPane.h"

// The "Edit Dynamics" box of the inspector's "Expressions" page: a section
// pane that writes the sixteen dynamic marks in silver above the sixteen
// velocity fields its page places in two rows of eight.
class CDynamicPane : public CSectionPane
{
public:
    static constexpr int NUM_DYNAMICS = 16;
    static constexpr int PER_ROW = 8;
    static constexpr int FIELD_STEP = 33;
    static constexpr int FIRST_FIELD_X = 10;
    static constexpr int FIRST_ROW_Y = 50;
    static constexpr int SECOND_ROW_Y = 100;
    static constexpr int GLYPH_SIZE = 16;

    // The field of a dynamic (0-15), 30 x 19.
    static juce::Rectangle<int> FieldBounds (int index);
    // The left x of a dynamic's glyph of a width, centred over its field.
    static int GlyphX (int index, int glyphWidth);
    // The baseline of a dynamic's glyph: 40 for the first row, 90 for the second.
    static int GlyphBaseline (int index);

    // The section, then the glyphs.
    void paint (juce::Graphics& g) override;
};
