#include "ui/graphic/CDragTrack.h"

#include <algorithm>

// Transparent to the mouse: the list keeps the drag's events.
CDragTrack::CDragTrack()
{
    setName ("Drag Track");
    setInterceptsMouseClicks (false, false);
}

// See the header.
void CDragTrack::CheckBounds (juce::Rectangle<int>& bounds)
{
    const int lowest = std::max (m_limits.getY(), m_limits.getBottom() - bounds.getHeight());
    bounds.setPosition (m_limits.getX(), std::clamp (bounds.getY(), m_limits.getY(), lowest));
}

// A 1-pixel yellow outline; the rest transparent.
void CDragTrack::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::yellow);
    g.drawRect (getLocalBounds(), 1);
}
