#pragma once

#include "ui/controls/CAESlider.h"

// The rotary knob of the audio-engine panes: a disc, a ring, a rim, eleven
// ticks and a pointer, square from the width.
class CAEKnob : public CAESlider
{
public:
    CAEKnob();

    // Disc, ring, rim, ticks, pointer.
    void paint (juce::Graphics& g) override;
};
