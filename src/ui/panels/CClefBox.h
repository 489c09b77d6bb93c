#pragma once

#include "ui/controls/CButton.h"

// A clef of the inspector's Settings page: a short five-line staff with the
// glyph of the box's clef code at 18 points, on the button's face. A click
// offers the clef chooser (see CTrackInfoPanel).
class CClefBox : public CButton
{
public:
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    int m_clef = 0;
};
