#pragma once

#include "ui/controls/CPane.h"

// The fixed left edge of the linear view, shown while the strip is scrolled
// past its start: paper with a light shade, shadow lines at the bottom and a
// line along its right edge.
class CLinearEdge : public CPane
{
public:
    CLinearEdge();

    void paint (juce::Graphics& g) override;
};

// The edge column's width while it shows.
constexpr int LINEAR_EDGE_WIDTH = 280;
