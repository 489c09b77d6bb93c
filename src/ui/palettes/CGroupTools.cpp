#include "ui/palettes/CGroupTools.h"

#include "ui/palettes/ToolMenus.h"

namespace
{
    // The menu mark: a 6 x 6 triangle, its centre this far from the
    // cell's drawing origin's far corner.
    constexpr float PEDAL_ARROW_SIZE = 6.0f;
    constexpr int PEDAL_ARROW_RIGHT = 5;
    constexpr int PEDAL_ARROW_BOTTOM = 8;
}

// Both coordinates past the corner's edges; the right and bottom edges are
// the cell's own (exclusive) edges.
bool CGroupTools::IsInMenuCorner (juce::Point<int> point) const
{
    const auto rect = GetCellRect (PEDAL_CELL);
    return IsCell (PEDAL_CELL) && point.x > rect.getRight() - MENU_CORNER && point.y > rect.getBottom() - MENU_CORNER
           && rect.contains (point);
}

// The arrow in the icon's colour, below and right of the icon.
void CGroupTools::DrawIcon (juce::Graphics& g, int x, int y, int cell)
{
    CToolBox::DrawIcon (g, x, y, cell);
    if (cell != PEDAL_CELL)
        return;

    const float cx = static_cast<float> (x + m_cellSize - PEDAL_ARROW_RIGHT);
    const float cy = static_cast<float> (y + m_cellSize - PEDAL_ARROW_BOTTOM);
    const float half = PEDAL_ARROW_SIZE / 2.0f;
    juce::Path arrow;
    arrow.addTriangle (cx - half, cy - half, cx + half, cy - half, cx, cy + half);
    g.fillPath (arrow);
}

// m_downX/m_downY are the press's; outside a press they may be an old one's.
void CGroupTools::SelectCell (int cell)
{
    if (cell == PEDAL_CELL && m_bPressing && IsInMenuCorner ({ m_downX, m_downY }))
        ChoosePedalStyle();
    CToolBox::SelectCell (cell);
}

// The base's press with the flag raised.
void CGroupTools::mouseDown (const juce::MouseEvent& event)
{
    const juce::ScopedValueSetter<bool> pressing (m_bPressing, true);
    CToolBox::mouseDown (event);
}
