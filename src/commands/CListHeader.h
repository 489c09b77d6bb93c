#pragma once

// The header of the event list: the current measure's widths and length
// on the upper half, the column titles on the lower half under the column
// lines. Painted through gArtist.

#include <juce_gui_basics/juce_gui_basics.h>

class CListHeader : public juce::Component
{
public:
    static constexpr int HEIGHT = 30;

    // Binds gArtist to the context and paints the header.
    void paint (juce::Graphics& g) override;

    // The header of a width and height drawn through gArtist (already
    // bound); only the background and middle line without gScore.
    static void PaintHeader (int width, int height);
};
