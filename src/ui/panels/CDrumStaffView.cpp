/*
 * Draws the bevel after the children, so the scrolled staff cannot cover it; the strips are half
 * transparent and tint what lies under them.
 */
#include "ui/panels/CDrumStaffView.h"

// Dark above and left, light below and right.
void CDrumStaffView::paintOverChildren (juce::Graphics& g)
{
    const auto area = getLocalBounds();
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (area.getX(), area.getY(), area.getWidth(), 2);
    g.fillRect (area.getX(), area.getY(), 2, area.getHeight());
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.fillRect (area.getX(), area.getBottom() - 2, area.getWidth(), 2);
    g.fillRect (area.getRight() - 2, area.getY(), 2, area.getHeight());
}
