#include "ui/panels/CFontViewPort.h"

// Not opaque: the fill is painted here.
CFontViewPort::CFontViewPort()
{
    setName ("CFontViewPort");
    setOpaque (false);
}

// Light grey.
void CFontViewPort::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (FILL_COLOUR));
}

// One pixel.
void CFontViewPort::paintOverChildren (juce::Graphics& g)
{
    g.setColour (juce::Colour (FRAME_COLOUR));
    g.drawRect (getLocalBounds(), 1);
}

// The strip uses every key, so the viewport scrolls by none.
bool CFontViewPort::keyPressed (const juce::KeyPress& key)
{
    if (auto* strip = getViewedComponent())
        return strip->keyPressed (key);
    return false;
}
