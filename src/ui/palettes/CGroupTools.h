#pragma once

#include "ui/palettes/CToolBox.h"

// The group box (kind 1): ties, slurs, glissandi, tuplets, ottavas, pedal
// marks, parentheses, harp pedals, braces and brackets. Its "Pedal Mark
// Extended" cell carries a small arrow in its bottom-right corner: a press
// there first opens the pedal-style menu ("Pedal", "Sostenuto", "Una
// Corda"), whose choice the tool record keeps in m_pedalStyle.
class CGroupTools : public CToolBox
{
public:
    // The cell with the pedal-style menu, and the size of the corner (in
    // pixels from the cell's right and bottom edges) that opens it.
    static constexpr int PEDAL_CELL = 12;
    static constexpr int MENU_CORNER = 8;

    // Whether a press at a point (box coordinates) lies in the pedal cell's
    // menu corner: right of its right edge - 8 and below its bottom - 8.
    bool IsInMenuCorner (juce::Point<int> point) const;

    // CToolBox
    // The icon, and on the pedal cell a filled 6 x 6 arrow pointing down
    // centred at (x + cell size - 5, y + cell size - 8).
    void DrawIcon (juce::Graphics& g, int x, int y, int cell) override;
    // The pedal cell pressed in its corner opens the style menu first; then
    // the cell is selected as in every box.
    void SelectCell (int cell) override;

    // juce::Component
    // Marks the press that is being handled, so that only a press (not a
    // palette command selecting the cell later) opens the style menu, also
    // when the press lands on a quick copy of the box.
    void mouseDown (const juce::MouseEvent& event) override;
};
