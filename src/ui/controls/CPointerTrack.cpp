#include "ui/controls/CPointerTrack.h"

// Hears the mouse events of the area and of every component in it.
CPointerTrack::CPointerTrack (juce::Component& area) : m_area (area)
{
    m_area.addMouseListener (this, true);
}

// The listener taken off.
CPointerTrack::~CPointerTrack()
{
    m_area.removeMouseListener (this);
}

// The pointer come over the area or over a component in it.
void CPointerTrack::mouseEnter (const juce::MouseEvent& event)
{
    m_position = event.getScreenPosition();
}

// Gone from a component: over another of the area, its enter follows.
void CPointerTrack::mouseExit (const juce::MouseEvent&)
{
    m_position.reset();
}

// A move over the area.
void CPointerTrack::mouseMove (const juce::MouseEvent& event)
{
    m_position = event.getScreenPosition();
}

// A drag from the area, wherever it goes.
void CPointerTrack::mouseDrag (const juce::MouseEvent& event)
{
    m_position = event.getScreenPosition();
}

// A press in the area.
void CPointerTrack::mouseDown (const juce::MouseEvent& event)
{
    m_position = event.getScreenPosition();
}

// A release: over the area still unless an exit follows.
void CPointerTrack::mouseUp (const juce::MouseEvent& event)
{
    m_position = event.getScreenPosition();
}
