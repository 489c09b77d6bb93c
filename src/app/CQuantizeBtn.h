#pragma once

#include "ui/controls/CFontCharBtn.h"

// The transport's quantize button: "Q" and the note of the quantize value
// ("QuantizeIndex", 2 half note to 8 hundred-twenty-eighth note).
class CQuantizeBtn : public CFontCharBtn
{
public:
    // "Q" in 13-point text, the note symbol in the music font beside it.
    void DrawGlyph (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};
