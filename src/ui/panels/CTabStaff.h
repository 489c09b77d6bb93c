#pragma once

#include "ui/controls/CButton.h"

// The small tablature staff of the Tuning page, beside the string pitch
// fields: one line per string of the current track, 24 pixels apart (level
// with the string rows), a thick bar at the left and the tablature clef
// sized to the strings.
class CTabStaff : public CButton
{
public:
    static constexpr int STRING_GAP = 24;

    // The strings' lines, the bar and the clef in the theme's line colour;
    // nothing without a track.
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};
