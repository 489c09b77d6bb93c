#pragma once

#include "ui/controls/CButton.h"

#include <array>

// The tuplet style picker: five square cells in a row, sharing their
// edges, each showing one style (number only, curve, broken curve,
// bracket, broken bracket); the selected one drawn pressed. The owner
// picks the cell under the last mouse press (CellAt).
class CStyleBtns : public CButton
{
public:
    static constexpr int NUM_STYLES = 5;
    static constexpr int MAX_CELLS = 11;   // the most choices a row holds

    // The cells, then each style's picture.
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    // Selects a style and repaints.
    void SetStyle (int index);
    int GetStyle() const { return m_style; }
    // The first cell as last painted that holds the point; -1 for none.
    int CellAt (juce::Point<int> point) const;

    std::int32_t m_style = 0;
    std::array<juce::Rectangle<int>, MAX_CELLS> m_cells {};   // the first NUM_STYLES are used
};
