#pragma once

// One music glyph shown beside a control: the glyph in the program's music
// font at 18 points, in palette colour 7, from x 0 with its baseline at y 24.
// The navigation-marker dialog shows the segno and the coda this way.

#include "ui/controls/CPane.h"

#include <cstdint>

class CSymbolPane : public CPane
{
public:
    static constexpr int GLYPH_POINTS = 18;
    static constexpr int BASELINE_Y = 24;
    static constexpr int GLYPH_COLOUR = 7;

    // The glyph's code; the pane takes no clicks.
    explicit CSymbolPane (std::uint16_t glyph = 0);

    // The glyph alone.
    void paint (juce::Graphics& g) override;

    std::uint16_t m_glyph = 0;
};
