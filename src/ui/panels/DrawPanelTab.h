#pragma once

#include <juce_graphics/juce_graphics.h>

// One tab cell of a side panel's tab strip (and of the graphic editor's info
// bar): a 19-pixel vertical gradient, the current tab's inset by one pixel
// in its own colours, and the title in white bold 12 centred on the cell
// with its baseline 13 below the top. The title is drawn as given; callers
// pass translated text. An empty title leaves the cell without text.
void DrawPanelTab (juce::Graphics& g, int x, int y, int width, bool selected, const juce::String& title);
