/*
 * Draws a picker for sixteen line positions and flips a position when its square is clicked. The
 * chosen lines are kept as bits of m_mask, which the owning dialog fills before showing the box
 * and reads on Done. Painting and clicking both lay the squares out afresh from the current width,
 * so what is hit matches what is drawn.
 */
#include "ui/itemdialogs/CLineMapStaffBox.h"

#include "ui/controls/ControlColours.h"

namespace
{
    constexpr int LINE_MAP_BOX_STAFF_X = 20;
    constexpr int LINE_MAP_BOX_MIDDLE = 7;
    constexpr int LINE_MAP_BOX_LONE_REACH = 20;
    constexpr float LINE_MAP_BOX_HEAD = 6.0f;
}

// See the header.
void CLineMapStaffBox::LayOutSquares()
{
    const int w = getWidth();
    // A box 170 wide puts the squares at x 144; starting 3 above the position's line roughly
    // centres the 8 pixel square on it.
    for (int i = 0; i < NUM_POSITIONS; ++i)
        m_squares[static_cast<std::size_t> (i)] = { w - 26, PositionY (i) - 3, 8, 8 };
}

// See the header.
void CLineMapStaffBox::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.setColour (juce::Colour (BACKGROUND).brighter (0.2f));
    g.fillRect (getLocalBounds());
    const juce::Colour edge = ThemeColour (TThemeRole::sectionOutline);
    juce::LookAndFeel_V2::drawBevel (g, 0, 0, w, h, 2, edge, ThemeColour (TThemeRole::sectionFlat), true, true);
    g.setColour (edge);

    LayOutSquares();
    int first = -1;
    int last = -1;
    for (int i = 0; i < NUM_POSITIONS; ++i)
    {
        const juce::Rectangle<int> square = m_squares[static_cast<std::size_t> (i)];
        if (IsDrawn (i))
        {
            g.fillRect (square);
            // The line runs from 20 to w - 32, so at width 170 it is 118 long and stops 6 short of
            // the square. The test keeps that length positive in a narrow box.
            if (w - 32 > LINE_MAP_BOX_STAFF_X)
                g.fillRect (LINE_MAP_BOX_STAFF_X, PositionY (i), w - 52, 1);
            first = first < 0 ? i : first;
            last = i;
        }
        else
        {
            g.drawRect (square, 1);
        }
    }
    const int middle = PositionY (LINE_MAP_BOX_MIDDLE);
    // With no position or just one drawn, first equals last and there is no span to join, so the
    // upright reaches 20 above and below the middle position instead.
    m_joinTop = first != last ? PositionY (first) : middle - LINE_MAP_BOX_LONE_REACH;
    m_joinBottom = first != last ? PositionY (last) : middle + LINE_MAP_BOX_LONE_REACH;
    g.fillRect (LINE_MAP_BOX_STAFF_X, m_joinTop, 1, m_joinBottom - m_joinTop);

    const auto y = static_cast<float> (middle);
    g.drawArrow ({ 4.0f, y, 18.0f, y }, 1.0f, LINE_MAP_BOX_HEAD, LINE_MAP_BOX_HEAD);
    g.drawArrow ({ static_cast<float> (w - 3), y, static_cast<float> (w - 17), y }, 1.0f, LINE_MAP_BOX_HEAD, LINE_MAP_BOX_HEAD);
}

// See the header.
void CLineMapStaffBox::mouseDown (const juce::MouseEvent& event)
{
    LayOutSquares();
    const juce::Point<int> at = event.getPosition();
    // The hit area is one pixel larger on each side than the square. Position 0 is the top bit
    // (0x8000) and position 15 the lowest; the exclusive or turns the bit over.
    for (int i = 0; i < NUM_POSITIONS; ++i)
        if (m_squares[static_cast<std::size_t> (i)].expanded (1).contains (at))
            m_mask = static_cast<std::uint16_t> (m_mask ^ (1u << (15 - i)));
    repaint();
}
