#pragma once

#include "ui/controls/CButton.h"

#include <functional>

class CScore;

// The round close box of a score: a press closes the open score.
class CCloseBox : public CButton
{
public:
    // Closes gScore when one is open.
    void mouseDown (const juce::MouseEvent& event) override;

    // The disc, its outline and the "X".
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};

// Closes a score (the document commands install it; empty until then).
extern std::function<void (CScore&)> gCloseScoreLink;
