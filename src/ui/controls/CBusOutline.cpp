#include "ui/controls/CBusOutline.h"

#include "tasks/edit/CDragBusTask.h"

// Sizes from 0 to 0x3fffffff: the outline keeps whatever size it has (set
// one by one, as the framework's combined setters refuse a minimum of 0).
CConstrain::CConstrain()
{
    setMinimumWidth (0);
    setMinimumHeight (0);
    setMaximumWidth (0x3fffffff);
    setMaximumHeight (0x3fffffff);
}

// The mixer's strip width through its link; an outline is one strip wide.
int CConstrain::StripWidth (const juce::Rectangle<int>& bounds)
{
    return gBusStripLinks.stripWidth ? gBusStripLinks.stripWidth() : bounds.getWidth();
}

// Only the horizontal position moves, clamped by the right limit first.
void CConstrain::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                              const juce::Rectangle<int>&, bool, bool, bool, bool)
{
    bounds.setY (previousBounds.getY());
    bounds.setX (juce::jmin (bounds.getX(), m_rightLimit - StripWidth (bounds)));
    bounds.setX (juce::jmax (bounds.getX(), m_leftLimit));
}

// Sees through to the strips under it.
CBusOutline::CBusOutline()
{
    setInterceptsMouseClicks (true, false);
}

// A strip-shaped translucent box with a two-pixel light frame.
void CBusOutline::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white.withAlpha (0.15f));
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.drawRect (getLocalBounds(), 2);
}

// Where the drag starts.
void CBusOutline::mouseDown (const juce::MouseEvent& event)
{
    m_dragger.startDraggingComponent (this, event);
}

// Follows the mouse within the limits.
void CBusOutline::mouseDrag (const juce::MouseEvent& event)
{
    m_dragger.dragComponent (this, event, &m_constrain);
}
