#pragma once

#include "ui/controls/CImageBtn.h"

// The chord page's "MIDI" button, which switches MIDI chord input: a
// rounded box shaded from white to green while on (grey while off) with
// the word "MIDI", instead of its picture.
class CKBBtn : public CImageBtn
{
public:
    static constexpr juce::uint32 ON_COLOUR = 0xff008000;
    static constexpr juce::uint32 OFF_COLOUR = 0xff808080;

    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};
