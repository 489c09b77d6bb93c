#pragma once

#include "render/TFontMapEntry.h"
#include "ui/controls/CPane.h"

class CFontMapView;

// The strip of the font map editor: one 50-pixel cell for each symbol
// position 32-255, its default glyph below the middle line and, when the
// position is mapped, the replacement above it. A click selects a cell, a
// double click chooses its replacement, Delete or Backspace unmaps it.
class CFontMapPane : public CPane
{
public:
    static constexpr int CELL_WIDTH = 50;
    static constexpr int FIRST_POSITION = 32;
    static constexpr int LAST_POSITION = 255;

    CFontMapPane();

    // The position under a strip x (x / 50 + 32, at most 255).
    static int PositionAt (int x);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    // Every key that reaches the strip is consumed.
    bool keyPressed (const juce::KeyPress& key) override;

    int m_selected = 33;
    CFontMapView* m_pView = nullptr;
};
