#include "support/ComponentPicture.h"

// The graphics' state is put back afterwards.
void PaintAt (juce::Graphics& g, juce::Component& component, int x, int y)
{
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (x, y);
    g.reduceClipRegion (component.getLocalBounds());
    component.paintEntireComponent (g, true);
}
