#include "ui/panels/CHLine.h"

// One row of the separator grey; nothing for a pane without width.
void CHLine::paint (juce::Graphics& g)
{
    if (getWidth() <= 0)
        return;

    g.setColour (juce::Colour (0xffb0b0b0));
    g.drawHorizontalLine (0, 0.0f, static_cast<float> (getWidth()));
}
