#pragma once

#include "ui/controls/CPane.h"

// The measure header of the linear view: a line and the measure number at
// each measure of the strip, scrolled with the viewport.
class CLinearHeader : public CPane
{
public:
    CLinearHeader();

    void paint (juce::Graphics& g) override;

    // The viewport's view position, x negated, and y.
    int m_offsetX = 0;
    int m_offsetY = 0;
};
