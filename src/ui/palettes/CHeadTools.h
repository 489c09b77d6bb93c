#pragma once

#include "ui/palettes/CToolBox.h"

// The note-head box (kind 4): the eighteen head shapes from the icon strip
// (codes 0-17), then cells whose codes 18-44 stand for the numbers 0-26,
// drawn as text.
class CHeadTools : public CToolBox
{
public:
    // The first code drawn as a number (that number being 0).
    static constexpr int FIRST_NUMBER_CODE = 18;

    // The number a code shows: code - 18 as text; empty for a head shape.
    static juce::String NumberText (int code);

    // CToolBox
    // A head from the strip, or the number centred at (x + cell size / 2,
    // y + 0.7 cell size) in the interface font.
    void DrawIcon (juce::Graphics& g, int x, int y, int cell) override;
};
