#include "ui/palettes/CGroupTools.h"

#include "ui/palettes/ToolMenus.h"

namespace
{
    // The menu mark: a 6 x 6 triangle, its centre this far from the
    // cell's drawing origin's far corner.
    constexpr float PEDAL_ARROW_SIZE = 6.0f;
    constexpr int PEDAL_ARROW_RIGHT = 5;
    constexpr int PEDAL_ARROW_BOTTOM = 8;

    // The group box whose press is being handled: the panel's own box, or
    // a quick copy whose press selects the cell in the panel's box.
    const CGroupTools* gPressedGroupBox = nullptr;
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

// The corner is judged in the pressed box, which is another one than this
// when a quick copy was pressed; outside a press no menu opens.
void CGroupTools::SelectCell (int cell)
{
    const CGroupTools* pressed = gPressedGroupBox;
    if (cell == PEDAL_CELL && pressed != nullptr && pressed->IsInMenuCorner ({ pressed->m_downX, pressed->m_downY }))
        ChoosePedalStyle();
    CToolBox::SelectCell (cell);
}

// The base's press, this box marked as the pressed one meanwhile.
void CGroupTools::mouseDown (const juce::MouseEvent& event)
{
    const juce::ScopedValueSetter<const CGroupTools*> pressing (gPressedGroupBox, this);
    CToolBox::mouseDown (event);
}
