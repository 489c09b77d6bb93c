#pragma once

#include "ui/controls/CButton.h"
#include "ui/controls/CPane.h"

#include <cstdint>

// The grid of articulation marks on the inspector's "Articulations" page:
// the normal table (26 cells: the 24 articulations of the articulation
// palette and the two trills of the ornament palette) or the jazz table (12
// jazz marks), switched by the toggle buttons "Normal" and "Jazz". The cell
// of the entry shown (gCurMarkIndex) is highlighted; a click on a cell makes
// its entry current and tells the owner with a command message carrying the
// cell index. Cells are 24 x 24, 11 a row, in the grid rectangle (1, 30,
// 266, 74) of the pane. Colours: the tool boxes' cell background, their grid
// line colour and the accent for the highlight.
class CMarkTablePane : public CPane
{
public:
    static constexpr int CELL_SIZE = 24;
    static constexpr int COLUMNS = 11;
    static constexpr int GRID_LEFT = 1;
    static constexpr int GRID_TOP = 30;
    static constexpr int GRID_WIDTH = 266;
    static constexpr int GRID_HEIGHT = 74;
    static constexpr int NORMAL_COUNT = 26;
    static constexpr int JAZZ_COUNT = 12;
    // The normal cells drawn from the ornament palette's pictures (the trills).
    static constexpr int FIRST_ORNAMENT_CELL = 24;

    CMarkTablePane();

    // The component told of clicks (not owned); the normal table, entry 0
    // current, the two table buttons added ("Normal" on).
    void SetOwner (juce::Component* owner);

    // The cell at a point of the pane, -1 outside the grid or past the
    // table's count.
    int HitTest (juce::Point<int> point) const;
    // The cell index of a point for a table, -1 for none.
    static int CellAt (juce::Point<int> point, bool jazz);

    // The name of a cell of a table: the jazz mark's name, the trills' and
    // articulations' palette names.
    static juce::String CellName (bool jazz, int cell);

    bool IsJazz() const { return m_jazz != 0; }

    // The grid, the highlight and the symbols.
    void paint (juce::Graphics& g) override;
    // The cell's name as the tooltip.
    void mouseMove (const juce::MouseEvent& event) override;
    // With a score that has tracks and measures: the cell's entry becomes
    // current and the owner is told.
    void mouseDown (const juce::MouseEvent& event) override;
    // "Normal" or "Jazz": that table, its first entry current, the owner told.
    void buttonClicked (juce::Button* button) override;

    CButton m_normalBtn, m_jazzBtn;

private:
    // The symbol of a cell at its left edge x and row top.
    void DrawSymbol (juce::Graphics& g, int cell, int x, int top);

    juce::Component* m_pOwner = nullptr;
    std::uint8_t m_jazz = 0;
};
