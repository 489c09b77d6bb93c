#include "ui/controls/CDragRect.h"

// Limits, the framework's drag, the first step.
void CDragRect::StartDrag (const juce::MouseEvent& event, juce::Rectangle<int> limits)
{
    m_limits = limits;
    m_dragger.startDraggingComponent (this, event);
    m_dragger.dragComponent (this, event, this);
}

// The subclass's own limits.
void CDragRect::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&, const juce::Rectangle<int>&,
                             bool, bool, bool, bool)
{
    CheckBounds (bounds);
}

// Nothing.
void CDragRect::CheckBounds (juce::Rectangle<int>&)
{
}
