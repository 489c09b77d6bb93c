#pragma once

#include "ui/controls/CDragRect.h"

// The strip that follows the pointer while a row of the track list is
// dragged to reorder the tracks: it moves vertically only, inside its
// limits, and shows as a yellow outline.
class CDragTrack : public CDragRect
{
public:
    CDragTrack();

    // x at the limits' x, y between their top and their bottom less the
    // strip's height.
    void CheckBounds (juce::Rectangle<int>& bounds) override;
    void paint (juce::Graphics& g) override;
};
