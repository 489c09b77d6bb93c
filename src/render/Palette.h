#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// The program's fixed colour table: score items carry a colour as an index
// into it (0 black, the default; 1-7 primaries and white; 8-31 greys; 32-121
// a colour wheel; 122-143 black).

constexpr int PALETTE_SIZE = 144;
// The cells of gPalette: the stored colours, then cells that stay 0.
constexpr int PALETTE_CELLS = 256;

// The stored colours as 0x00RRGGBB.
extern const std::uint32_t gPaletteRGB[PALETTE_SIZE];

// The colours: cells 0-143 the stored colours fully opaque, 144-255 zero
// (transparent black); built by BuildPalette.
extern juce::Colour gPalette[PALETTE_CELLS];

// Fills gPalette from gPaletteRGB and clears the cells after them (always to
// the same values).
void BuildPalette();

// The palette colour of an index; indexes outside 0-143 (item colour bytes
// read from files run to 255) give entry 0, black.
juce::Colour GetPaletteColour (int index);
