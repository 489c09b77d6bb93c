#include "ui/graphic/CPlayLine.h"

// Named, and transparent to the mouse so the lane under it keeps its presses.
CPlayLine::CPlayLine()
{
    setName ("Play Line");
    setInterceptsMouseClicks (false, false);
}

// The whole component in the colour.
void CPlayLine::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (m_colour));
}
