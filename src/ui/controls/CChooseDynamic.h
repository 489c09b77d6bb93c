#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CPopover.h"

#include <array>

// The dynamic chooser: sixteen dynamic glyphs in two rows of eight; a press
// on a cell ends the run with its index + 1, "None" with 0.
class CChooseDynamic : public CPopover
{
public:
    explicit CChooseDynamic (bool showNone);

    // The cells as segmented faces with their glyphs.
    void PaintContents (juce::Graphics& g) override;

    // The cell under the press, chosen.
    void mouseDown (const juce::MouseEvent& event) override;

    // "None": 0.
    void buttonClicked (juce::Button* button) override;

    // The cell bounds of index 0-15 in a pane of the given width.
    static juce::Rectangle<int> CellBounds (int index, int width);

    // The glyphs of the cells, in order.
    static const std::array<juce::juce_wchar, 16> GLYPHS;

    int m_selected = 4;
    CButton m_none;
};
