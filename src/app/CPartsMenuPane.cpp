#include "app/CPartsMenuPane.h"

// Only the menu button's face: the text is set from outside.
void CPartsMenuPane::paint (juce::Graphics& g)
{
    CMenuButton::paint (g);
}
