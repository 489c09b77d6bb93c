#pragma once

#include "ui/controls/CPane.h"

class CBusComponent;

// The effects area of a mixer strip: in MIDI display the track's port, in
// audio display the four effect slots, one 13-pixel row each, with their
// bypass squares. Its parent is the strip.
class CEffectsPane : public CPane
{
public:
    static constexpr int ROW_HEIGHT = 13;

    // Port label (MIDI display) or the four slot rows (audio display).
    void paint (juce::Graphics& g) override;
    // "Bypass effect", "Change effect" or "Show effect" by the row's part.
    void mouseMove (const juce::MouseEvent& event) override;
    // The port menu of a track in MIDI mode; otherwise the slot clicked.
    void mouseUp (const juce::MouseEvent& event) override;

    // The row (0-3) under a y, -1 outside the rows.
    static int RowAt (int y);

private:
    CBusComponent* Strip() const;
};
