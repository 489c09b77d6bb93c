#pragma once

#include "ui/controls/CPane.h"

class CFontMapView;

// The enlarged preview of the font map editor's selected position: the
// default glyph in silver and the replacement in black at twice their size;
// dragging moves the replacement's offset, one unit a pixel.
class CFontCharPane : public CPane
{
public:
    static constexpr int OFFSET_LIMIT = 50;

    CFontCharPane();

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;

    // Moves the selected slot's offset by a pointer movement (right and up
    // positive), each kept within -50..50, then shows and applies it.
    void DragBy (int dx, int dy);

    int m_selected = 33;
    CFontMapView* m_pView = nullptr;
    juce::Point<int> m_lastMouse;
};
