#pragma once

#include "ui/palettes/CToolBox.h"

// The jazz box (kind 7): plop, scoop, lift, doit, fall, flip, smear, bend,
// turn and wave. Its icons are the jazz symbols themselves (symbol codes
// 70-82) drawn in the music font through the program's artist; the "Wave"
// cell first asks for the wave shape (gJazzWave).
class CJazzTools : public CToolBox
{
public:
    static constexpr int FIRST_JAZZ_SYMBOL = 70;
    static constexpr int WAVE_CELL = 12;
    // The music font's glyph size in large and small cells.
    static constexpr float LARGE_GLYPH_SIZE = 24.0f;
    static constexpr float SMALL_GLYPH_SIZE = 18.0f;

    // The music glyph of a cell code (symbol code + 70); 0 for a code
    // without a jazz symbol.
    static std::uint16_t GlyphOfCode (int code);

    // CToolBox
    // The cell's jazz symbol through gArtist at the cell's glyph size,
    // horizontally centred in the cell.
    void DrawIcon (juce::Graphics& g, int x, int y, int cell) override;
    // The wave cell opens the wave chooser first; then the cell is selected
    // as in every box.
    void SelectCell (int cell) override;
};
