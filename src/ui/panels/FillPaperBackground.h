#pragma once

#include <juce_graphics/juce_graphics.h>

// Makes a paper texture the fill of a graphics context: index 0 (and any
// index outside 1-16) white, 1 light grey 0xffeeeeee. The tiled paper
// pictures of indexes 2-16 are not among the program's resources yet and
// fill white. The caller then fills the area it wants.
void FillPaperBackground (juce::Graphics& g, int paperIndex);
