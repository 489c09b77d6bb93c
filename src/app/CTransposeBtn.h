#pragma once

#include "ui/controls/CFontCharBtn.h"

// The transport's transposed-score button: a small staff with two notes.
class CTransposeBtn : public CFontCharBtn
{
public:
    // Three staff lines and two note heads, the heads at 20 points on a
    // button at least 40 pixels wide, else at 18.
    void DrawGlyph (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};
