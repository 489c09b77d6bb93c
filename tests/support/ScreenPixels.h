#pragma once

// What the X server shows: the root window's pixels as the display holds
// them, read through a connection of its own. A snapshot that a component
// paints afresh shows what it would draw now; these pixels show what it did
// draw, so stale pictures left on the screen show here and only here.

#include <juce_gui_basics/juce_gui_basics.h>

namespace ScreenPixels
{
    // The area of the screen in screen coordinates; an invalid image when
    // there is no X display or the area lies outside it.
    juce::Image Grab (juce::Rectangle<int> area);

    // The pixels of two pictures of the same size that differ by more than
    // the tolerance in any channel, counted inside an area of both.
    int CountDiffering (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int tolerance = 40);
}
