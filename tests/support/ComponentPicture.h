#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Paints a component with its children at (x, y) of a picture, clipped to
// the component's size.
void PaintAt (juce::Graphics& g, juce::Component& component, int x, int y);
