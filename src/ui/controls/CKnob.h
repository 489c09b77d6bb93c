#pragma once

#include "ui/controls/CSlider.h"

// The rotary knob of the interface panes: a shadowed face, a scale ring, a
// value arc (from the top for a centred knob, none at exactly half) and a
// pointer.
class CKnob : public CSlider
{
public:
    // Face, ring, arc, pointer.
    void paint (juce::Graphics& g) override;

    // The angle of a proportion: 1.2 pi + p x 1.6 pi.
    static float AngleOf (double proportion);

    bool m_bCentred = false;
};
