/*
 * Shows seven levels as a graph and changes them by mouse, with the number fields as the one store
 * of the values. Handle rectangles are derived from the fields and laid out afresh before they are
 * drawn, hit-tested or matched to a stroke. A press decides between two gestures: on a handle,
 * dragging writes its field at once; elsewhere, dragging gathers a stroke that reaches the fields
 * on release. One level is one pixel of height, counted up from Baseline().
 */
#include "ui/itemdialogs/CDataPane.h"

#include "ui/controls/ControlColours.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>

// The stroke empty.
CDataPane::CDataPane (std::array<CNumeric, NUM_LEVELS>& fields) : m_fields (fields)
{
    // The array's own initial 0 would be a real height, the top edge, so the unused columns need
    // the marker.
    m_stroke.fill (NOT_PASSED);
}

// 38 pixels apart from x = 66, 5 x 5 around each level.
void CDataPane::LayOutHandles()
{
    for (int i = 0; i < NUM_LEVELS; ++i)
    {
        const int x = 66 + 38 * i;
        // In a pane 150 high the baseline is 140, so level 64 lies at y 76 and its handle covers
        // 74 to 78.
        const int y = Baseline() - m_fields[static_cast<std::size_t> (i)].GetValue();
        m_handles[static_cast<std::size_t> (i)] = { x, y - 2, 5, 5 };
    }
}

// The y of the line through a and b at column x (a's y for a vertical one).
int CDataPane::LineY (juce::Point<int> a, juce::Point<int> b, int x)
{
    // Also keeps the division below from dividing by zero.
    if (a.x == b.x)
        return a.y;
    // The product is taken in 64 bits so that it can't overflow. The offset truncates toward a's
    // height: from (10, 100) to (20, 95), column 13 gives -15 / 10 = -1, so 99.
    return a.y + static_cast<int> (static_cast<std::int64_t> (b.y - a.y) * (x - a.x) / (b.x - a.x));
}

// Half-transparent dialog colours; the scale at 0, 32, 64, 96 and 127.
void CDataPane::paint (juce::Graphics& g)
{
    const juce::Colour text = ThemeColour (TThemeRole::dlgGroupText);
    const int base = Baseline();
    g.setColour (AlphaOf (ThemeColour (TThemeRole::dlgGroupBack), 0.5f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);
    g.setColour (ThemeColour (TThemeRole::sectionOutline));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 2.0f, 1.0f);

    g.setColour (AlphaOf (text, 0.5f));
    g.fillRect (26, base - 128, 1, 128);
    g.setFont (InterfaceFont (12.0f).boldened());
    for (const int level : { 0, 32, 64, 96, 127 })
    {
        g.fillRect (26, base - level, 308, 1);
        g.drawText (juce::String (level), 0, base - level - 8, 25, 12, juce::Justification::centredRight);
    }

    // Picks up values changed in the fields since the last paint.
    LayOutHandles();
    g.setColour (AlphaOf (text, 0.75f));
    juce::Point<int> previous;
    for (int i = 0; i < NUM_LEVELS; ++i)
    {
        const auto& handle = m_handles[static_cast<std::size_t> (i)];
        const juce::Point<int> point { handle.getX(), handle.getY() + 2 };
        g.fillRect (point.x + 2, point.y, 1, std::max (0, base - point.y));
        g.fillRect (handle);
        if (i > 0)
        {
            if (previous.y == point.y)
                g.fillRect (previous.x, point.y, point.x - previous.x, 1);
            else
                g.drawLine (juce::Line<int> (previous, point).toFloat());
        }
        previous = point;
    }

    if (! m_bDrawing)
        return;
    juce::Path area;
    if (m_bStraight)
    {
        area.startNewSubPath (m_press.toFloat().withY (static_cast<float> (base)));
        area.lineTo (m_press.toFloat());
        area.lineTo (m_current.toFloat());
        area.lineTo (m_current.toFloat().withY (static_cast<float> (base)));
    }
    else
    {
        // The pointer may leave the pane while drawing, and both ends index m_stroke.
        const int first = std::clamp (m_leftmost.x, 0, NUM_COLUMNS - 1);
        const int last = std::clamp (m_rightmost.x, 0, NUM_COLUMNS - 1);
        area.startNewSubPath (static_cast<float> (first), static_cast<float> (base));
        for (int x = first; x <= last; ++x)
        {
            const int y = m_stroke[static_cast<std::size_t> (x)];
            // An unrecorded column is skipped and the outline runs straight across it.
            if (y != NOT_PASSED)
                area.lineTo (static_cast<float> (x), static_cast<float> (y));
        }
        area.lineTo (static_cast<float> (last), static_cast<float> (base));
    }
    area.closeSubPath();
    g.setColour (AlphaOf (text, 0.4f));
    g.fillPath (area);
    g.setColour (ThemeColour (TThemeRole::sectionOutline));
    g.strokePath (area, juce::PathStrokeType (1.0f));
}

// The press point starts everything; the stroke is cleared.
void CDataPane::mouseDown (const juce::MouseEvent& event)
{
    m_dragIndex = -1;
    m_bStraight = event.mods.isShiftDown();
    const auto p = event.getPosition();
    // The extremes start at the press, so dragging can only widen them.
    m_press = m_leftmost = m_rightmost = m_last = m_current = p;
    m_stroke.fill (NOT_PASSED);
    LayOutHandles();
    for (int i = 0; i < NUM_LEVELS; ++i)
        if (m_handles[static_cast<std::size_t> (i)].contains (p))
        {
            m_dragIndex = i;
            break;
        }
}

// A level kept within 1-127 by its field; a stroke's columns from the last
// point toward the pointer (the pointer's own column waits for the next).
void CDataPane::mouseDrag (const juce::MouseEvent& event)
{
    const auto p = event.getPosition();
    m_current = p;
    if (m_dragIndex >= 0)
    {
        CNumeric& field = m_fields[static_cast<std::size_t> (m_dragIndex)];
        // Height 150 and pointer y 40 give level 100; a pointer below the baseline gives 1, never
        // 0.
        field.SetValue (std::clamp (std::clamp (Baseline() - p.y, 0, 127), 1, 127));
        repaint();
        return;
    }
    m_bDrawing = true;
    if (p != m_last)
    {
        const int step = p.x >= m_last.x ? 1 : -1;
        // Interpolating fills the columns a fast pointer jumps over: from 10 to 14 it writes 10 to
        // 13, and 14 begins the next piece. Going back over a column overwrites it, a purely
        // vertical move writes nothing, and heights below the baseline are held at it.
        for (int x = m_last.x; x != p.x; x += step)
            if (x >= 0 && x < NUM_COLUMNS)
                m_stroke[static_cast<std::size_t> (x)] = std::min (LineY (m_last, p, x), Baseline());
        repaint();
    }
    if (p.x < m_leftmost.x)
        m_leftmost = p;
    if (p.x > m_rightmost.x)
        m_rightmost = p;
    m_last = p;
}

// Only a stroke sets levels; a dragged handle has its level already.
void CDataPane::mouseUp (const juce::MouseEvent&)
{
    const bool stroke = m_bDrawing;
    m_bDrawing = false;
    // A press released without a drag never set m_bDrawing, so it changes no level.
    if (stroke && m_dragIndex < 0)
    {
        LayOutHandles();
        for (int i = 0; i < NUM_LEVELS; ++i)
        {
            const int column = m_handles[static_cast<std::size_t> (i)].getX() + 2;
            // Handle centres run from 68 to 296, and the last test keeps the column inside
            // m_stroke.
            if (column < m_leftmost.x || column > m_rightmost.x || column >= NUM_COLUMNS)
                continue;
            const int y = m_bStraight ? LineY (m_leftmost, m_rightmost, column) : m_stroke[static_cast<std::size_t> (column)];
            // The marker must not reach the subtraction below, which INT_MIN would overflow; the
            // field keeps its value.
            if (y == NOT_PASSED)
                continue;
            CNumeric& field = m_fields[static_cast<std::size_t> (i)];
            // The inverse of LayOutHandles: at height 150, y 76 gives 64 again.
            field.SetValue (std::clamp (getHeight() - y - 10, 1, 127));
        }
    }
    m_dragIndex = -1;
    repaint();
}
