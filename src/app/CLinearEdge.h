#pragma once

#include "ui/controls/CPane.h"

class CScore;

// The fixed left edge of the linear view, shown while the strip is scrolled
// past its start: paper with a light shade, shadow lines at the bottom and a
// line along its right edge, and over them the strip system's opening
// (names, brackets, clefs, key) as in force at the scrolled-to position.
// Its y is the strip's page y (the main view places it so).
class CLinearEdge : public CPane
{
public:
    CLinearEdge();

    void paint (juce::Graphics& g) override;
    // A double click over a staff of the strip selects that staff's track
    // (added to the selection with Shift).
    void mouseDown (const juce::MouseEvent& event) override;

private:
    void DrawOpening (juce::Graphics& g, CScore& score);
};

// The edge column's width while it shows.
constexpr int LINEAR_EDGE_WIDTH = 280;
