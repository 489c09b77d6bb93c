#include "ui/controls/CStyleBtns.h"

namespace
{
    // One style's picture in a 24 x 24 square: the number 3 over a curve or
    // a bracket, whole or broken around the number.
    void DrawStylePicture (juce::Graphics& g, int style, juce::Rectangle<float> area)
    {
        const float left = area.getX() + 2.0f;
        const float right = area.getRight() - 2.0f;
        const float top = area.getY() + 12.0f;
        const float mid = area.getCentreX();
        g.setFont (juce::Font (11.0f, juce::Font::bold));
        g.drawText ("3", area.withHeight (12.0f).translated (0.0f, 1.0f), juce::Justification::centred, false);
        const bool broken = style == 2 || style == 4;
        const float gap = broken ? 4.0f : 0.0f;
        if (style == 1 || style == 2)
        {
            juce::Path curve;
            curve.startNewSubPath (left, top + 8.0f);
            curve.quadraticTo (mid, top - 2.0f, right, top + 8.0f);
            if (broken)
            {
                g.saveState();
                g.excludeClipRegion (juce::Rectangle<int> (static_cast<int> (mid - gap), static_cast<int> (top - 4.0f), 8, 8));
                g.strokePath (curve, juce::PathStrokeType (1.2f));
                g.restoreState();
            }
            else
                g.strokePath (curve, juce::PathStrokeType (1.2f));
        }
        else if (style == 3 || style == 4)
        {
            g.drawLine (left, top + 6.0f, left, top + 2.0f, 1.2f);
            g.drawLine (right, top + 6.0f, right, top + 2.0f, 1.2f);
            g.drawLine (left, top + 2.0f, mid - gap, top + 2.0f, 1.2f);
            g.drawLine (mid + gap, top + 2.0f, right, top + 2.0f, 1.2f);
        }
    }
}

// Cells of the button's height, every height - 1 pixels from the centred
// start; the selected cell dark with a white picture.
void CStyleBtns::paintButton (juce::Graphics& g, bool, bool)
{
    const int h = getHeight();
    const int start = (getWidth() - NUM_STYLES * (h - 1)) / 2;
    for (int i = 0; i < NUM_STYLES; ++i)
    {
        const juce::Rectangle<int> cell (start + i * (h - 1), 0, h, h);
        m_cells[static_cast<std::size_t> (i)] = cell;
        const bool pressed = i == m_style;
        g.setColour (pressed ? juce::Colour (0xff4a4a4a) : juce::Colour (0xfff4f4f4));
        g.fillRect (cell.reduced (1));
        g.setColour (juce::Colour (0xff808080));
        g.drawRect (cell, 1);
        g.setColour (pressed ? juce::Colours::white : juce::Colours::black);
        DrawStylePicture (g, i, juce::Rectangle<float> (static_cast<float> (cell.getX() + 4), 4.0f, 24.0f, 24.0f));
    }
}

// The selection and a repaint.
void CStyleBtns::SetStyle (int index)
{
    m_style = index;
    repaint();
}

// In painting order, so a shared edge goes to the left cell.
int CStyleBtns::CellAt (juce::Point<int> point) const
{
    for (int i = 0; i < NUM_STYLES; ++i)
        if (m_cells[static_cast<std::size_t> (i)].contains (point))
            return i;
    return -1;
}
