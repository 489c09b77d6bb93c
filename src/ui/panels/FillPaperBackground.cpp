#include "ui/panels/FillPaperBackground.h"

// White, or light grey for index 1.
void FillPaperBackground (juce::Graphics& g, int paperIndex)
{
    g.setColour (paperIndex == 1 ? juce::Colour (0xffeeeeeeu) : juce::Colours::white);
}
