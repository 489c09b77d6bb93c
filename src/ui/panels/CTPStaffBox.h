#pragma once

#include "ui/controls/CPane.h"

#include <array>

// The staff preview of the Show page: sixteen line positions, each with a
// marker at the right (filled when the track's line map draws that line); a
// press on a marker switches its line at once, without an undo step.
class CTPStaffBox : public CPane
{
public:
    // The marker of position k (0 top): (width - 12, 7 + 8 k, 6, 6).
    juce::Rectangle<int> Marker (int k) const { return { getWidth() - 12, 7 + 8 * k, 6, 6 }; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
};
