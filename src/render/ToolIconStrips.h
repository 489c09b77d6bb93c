#pragma once

#include <juce_graphics/juce_graphics.h>

// The tool boxes' icons, drawn from the music font and a few outlines.
//
// A strip holds one 24-pixel square icon per cell code of a tool box kind,
// icon n at x = 24 n, white on transparent: the boxes use it as a mask and
// fill it with the colour of the cell's state. Codes without an icon of
// their own (the empty note cell, the head numbers, the jazz marks, which
// their boxes draw themselves) stay transparent.
namespace ToolIconStrips
{
    // The side of one icon.
    constexpr int ICON_SIDE = 24;

    // The strip of a tool box kind (0-12); an empty image for any other.
    juce::Image GetToolIconStrip (int kind);

    // The number of icons in a kind's strip: its box's cell count.
    int GetIconCount (int kind);

    // Whether the strip draws code `code` of a kind itself (false where the
    // box draws the cell, or where the cell is empty).
    bool HasOwnIcon (int kind, int code);
}
