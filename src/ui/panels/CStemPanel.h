#pragma once

#include "ui/controls/CButton.h"

// The stem chooser of the Settings page: for each of the eight voices three
// cells (automatic, up, down) in two columns of four rows.
class CStemPanel : public CButton
{
public:
    // The cell of a voice's option: x from x0 + 23 option (x0 50 for voices
    // 1-4, 180 for 5-8), 24 wide, y from the row's centre line (24 + 34 row)
    // - 17 to + 7.
    static juce::Rectangle<int> CellOf (int voice, int option);
    // The (voice, option) of the first cell holding the point; (-1, -1)
    // when none does.
    static std::pair<int, int> HitTest (juce::Point<int> at);

    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    // Through the page, by the press position.
    void clicked() override;
};
